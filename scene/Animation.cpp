#include "scene/Animation.h"

#include "platform/FileSystem.h"
#include "scene/ByteReader.h"

namespace {
constexpr size_t kMaxFileBytes = 64u << 20;
constexpr size_t kSmallestKeyBytes = 8;
} // namespace

void CAnimation::Load(std::string_view path, bool loopFlag, const char* animationName, bool pingPongFlag)
{
    std::vector<unsigned char> file;
    platform::ReadWholeFile(path, file, kMaxFileBytes);
    LoadFromMemory(file, loopFlag, animationName, pingPongFlag);
}

void CAnimation::LoadFromMemory(std::span<const unsigned char> file, bool loopFlag, const char* animationName,
                                bool pingPongFlag)
{
    Clear();
    ByteReader reader(file);
    uint32_t count = 0;
    reader.Read(totalTime);
    reader.Read(count);
    for (uint32_t i = 0; i < count && reader.CanHold(1, kSmallestKeyBytes); ++i) {
        AnimationKey key;
        uint32_t matrixCount = 0;
        reader.Read(key.startTime);
        reader.Read(matrixCount);
        if (!reader.ReadArray(key.matrices, matrixCount))
            break;
        keys.push_back(std::move(key));
    }
    if (!keys.empty())
        keys.front().startTime = 0.0f;
    DeriveDurations(keys.size());

    pingPong = pingPongFlag;
    if (pingPong && !keys.empty()) {
        const size_t fileKeys = keys.size();
        AppendReversedCopies();
        totalTime *= 2.0f;
        DeriveDurations(fileKeys);
    }
    loop = loopFlag;
    name = animationName ? animationName : "";
}

void CAnimation::Clear()
{
    keys.clear();
    totalTime = 0.0f;
}

void CAnimation::DeriveDurations(size_t timedKeys)
{
    for (size_t j = 0; j < keys.size(); ++j)
        keys[j].duration = (j + 1 < timedKeys ? keys[j + 1].startTime : totalTime) - keys[j].startTime;
}

void CAnimation::AppendReversedCopies()
{
    const float spacing = keys.front().duration;
    keys.reserve(keys.size() * 2);
    for (size_t i = keys.size(); i-- > 0;) {
        AnimationKey copy = keys[i];
        copy.startTime = keys.back().startTime + spacing;
        keys.push_back(std::move(copy));
    }
}
