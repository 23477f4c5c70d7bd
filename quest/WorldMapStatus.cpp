// CWorldMap's quest save file and the rule by which a won level advances the quest.
#include "quest/WorldMap.h"

#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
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
    SaveStatusTellingFailure();
}

void CWorldMap::SaveWonLevel()
{
    if (freePlay)
        return;
    if (selectedLevel >= questProgress && questProgress < kLastQuestLevel)
        ++questProgress;
    SaveStatusTellingFailure();
}

void CWorldMap::SaveStatusTellingFailure()
{
    // A win saves twice (at once, and again on World Map): a failing disk is told once, until
    // a save succeeds again.
    static bool failureTold = false;
    std::string why;
    if (SaveStatus(&why)) {
        failureTold = false;
        return;
    }
    if (failureTold)
        return;
    failureTold = true;
    platform::ShowMessageBox(std::string("Your quest progress could not be saved to ") + kStatusFile + ": " + why + ".",
                             "Not saved", platform::MessageIcon::Warning);
}

bool CWorldMap::SaveStatus(std::string* why)
{
    unsigned char bytes[2 * kFieldBytes];
    PutInt32(bytes, difficulty);
    PutInt32(bytes + kFieldBytes, questProgress);
    return platform::WriteFileAtomically(kStatusFile, bytes, sizeof bytes, why);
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

unsigned long CWorldMap::QuestScore() const
{
    unsigned long total = 0;
    for (const LevelEntry& entry : levels)
        total += ReadSongListFigures(entry.chartPath).bestScore;
    return total;
}
