// CWorldMap's quest save file and the rule by which a won level advances the quest.
#include "quest/WorldMap.h"

#include "platform/FileSystem.h"
#include "quest/Acts.h"
#include "ui/Cutscene.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

constexpr const char* kStatusFile = "Status.sav";
constexpr size_t kFieldBytes = 4;

void PutInt32(unsigned char* out, int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    for (size_t i = 0; i < kFieldBytes; ++i)
        out[i] = static_cast<unsigned char>(bits >> (8 * i));
}

int32_t GetInt32(const unsigned char* in)
{
    uint32_t bits = 0;
    for (size_t i = 0; i < kFieldBytes; ++i)
        bits |= static_cast<uint32_t>(in[i]) << (8 * i);
    return static_cast<int32_t>(bits);
}

} // namespace

void CWorldMap::AdvanceQuest()
{
    if (freePlay)
        return;
    if (selectedLevel >= questProgress)
        ++questProgress;
    if (questProgress > kLastQuestLevel) {
        CCutscene::Instance().Start(kFinaleScript);
        questProgress = kLastQuestLevel;
    }
    SaveStatus();
}

void CWorldMap::SaveWonLevel()
{
    if (freePlay)
        return;
    if (selectedLevel >= questProgress && questProgress < kLastQuestLevel)
        ++questProgress;
    SaveStatus();
}

void CWorldMap::SaveStatus()
{
    unsigned char bytes[2 * kFieldBytes];
    PutInt32(bytes, difficulty);
    PutInt32(bytes + kFieldBytes, questProgress);
    platform::WriteFileAtomically(kStatusFile, bytes, sizeof bytes);
}

void CWorldMap::LoadStatus()
{
    if (std::FILE* file = platform::OpenFile(kStatusFile, "rb")) {
        // A short file replaces the bytes of the fields only as far as it reaches.
        unsigned char bytes[2 * kFieldBytes];
        PutInt32(bytes, difficulty);
        PutInt32(bytes + kFieldBytes, questProgress);
        std::fread(bytes, 1, sizeof bytes, file);
        std::fclose(file);
        difficulty = GetInt32(bytes);
        questProgress = GetInt32(bytes + kFieldBytes);
    }
    difficulty = std::clamp(difficulty, 0, kHardest);
    questProgress = std::clamp(questProgress, 0, kLastQuestLevel);
    Enter();
}
