/*
 * Turns a keyframe file into keys whose spans point into one shared matrix list. LoadFromMemory
 * walks the bytes twice: CountWholeKeys finds how many keys are complete, then the lists are
 * reserved and filled. Durations come from the start times and are derived again after ping-pong
 * copies are added.
 */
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

void CAnimation::CountWholeKeys(std::span<const unsigned char> file, size_t& keyCount, size_t& matrixCount)
{
    keyCount = matrixCount = 0;
    ByteReader reader(file);
    float total = 0.0f;
    uint32_t count = 0;
    reader.Read(total);
    reader.Read(count);
    // A count larger than the file ends the loop once fewer than 8 bytes are left, so it cannot
    // run on.
    for (uint32_t i = 0; i < count && reader.CanHold(1, kSmallestKeyBytes); ++i) {
        float startTime = 0.0f;
        uint32_t keyMatrices = 0;
        reader.Read(startTime);
        reader.Read(keyMatrices);
        if (keyMatrices == 0 || !reader.CanHold(keyMatrices, sizeof(Matrix4)))
            return;
        reader.Skip(static_cast<size_t>(keyMatrices) * sizeof(Matrix4));
        ++keyCount;
        matrixCount += keyMatrices;
    }
}

void CAnimation::LoadFromMemory(std::span<const unsigned char> file, bool loopFlag, const char* animationName,
                                bool pingPongFlag)
{
    Clear();
    // Sized before reading, so that neither list grows past what the file needs.
    size_t keyCount = 0, matrixCount = 0;
    CountWholeKeys(file, keyCount, matrixCount);
    // Needed for more than speed: spans are taken while the list still grows, and a reallocation
    // would leave the earlier ones dangling.
    matrices.reserve(matrixCount);
    keys.reserve(pingPongFlag ? 2 * keyCount : keyCount);

    ByteReader reader(file);
    uint32_t count = 0;
    reader.Read(totalTime);
    reader.Read(count);
    for (size_t i = 0; i < keyCount; ++i) {
        AnimationKey key;
        uint32_t keyMatrices = 0;
        reader.Read(key.startTime);
        reader.Read(keyMatrices);
        reader.AppendArray(matrices, keyMatrices);
        key.matrices = std::span<const Matrix4>(matrices.data() + matrices.size() - keyMatrices, keyMatrices);
        keys.push_back(key);
    }
    if (!keys.empty())
        keys.front().startTime = 0.0f;
    DeriveDurations(keys.size());

    pingPong = pingPongFlag;
    if (pingPong && !keys.empty()) {
        const size_t fileKeys = keys.size();
        AppendReversedCopies();
        totalTime *= 2.0f;
        // Passes the file's key count, not the new size. Keys at 0, 1 and 2 s with a total of 3
        // get copies at 3, 4 and 5 s and a total of 6; the durations become 1, 1, 4, 3, 2, 1.
        DeriveDurations(fileKeys);
    }
    loop = loopFlag;
    name = animationName ? animationName : "";
}

void CAnimation::Clear()
{
    keys = {};
    matrices = {};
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
    // Counts down from the size before the first append, so copies are not copied again.
    for (size_t i = keys.size(); i-- > 0;) {
        AnimationKey copy = keys[i];
        copy.startTime = keys.back().startTime + spacing;
        keys.push_back(std::move(copy));
    }
}
