/*
 * Follows the quest's state between the map singleton and Status.sav: saving, loading, and the
 * step taken after a won level. Each test sets the map's fields with Reset, calls one map method,
 * and then compares the fields and the raw bytes of the file. The working folder is a scratch one,
 * because the save path is relative. Winning the last level also reaches into the cutscene and the
 * sound manager, so that test needs a GL context.
 */
#include "quest/WorldMap.h"

#include "game/Game.h"
#include "media/SoundManager.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "support/GLContext.h"
#include "ui/Cutscene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Runs in a scratch working folder, where the save file lives, with a fresh quest.
class WorldMapStatusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = std::filesystem::current_path();
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        scratch = std::filesystem::temp_directory_path() / ("bardwyn-status-" + std::to_string(::getpid()));
        std::filesystem::remove_all(scratch);
        std::filesystem::create_directories(scratch);
        std::filesystem::current_path(scratch);
        Reset(0, 0, 0, false);
    }
    void TearDown() override
    {
        Reset(0, 0, 0, false);
        TheGame().state = kStateMenu;
        // The working folder is left before it is deleted; otherwise the next SetUp would ask for
        // a current path that no longer exists.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(scratch);
    }

    static void Reset(int difficulty, int progress, int selected, bool freePlay)
    {
        CWorldMap& map = CWorldMap::Instance();
        map.difficulty = difficulty;
        map.questProgress = progress;
        map.selectedLevel = selected;
        map.freePlay = freePlay;
    }

    static Bytes SaveFile()
    {
        Bytes bytes;
        // With no file the bytes stay empty, which is how the free-play case shows that nothing
        // was written.
        platform::ReadWholeFile("Status.sav", bytes);
        return bytes;
    }

    static void WriteSave(const Bytes& bytes) { platform::WriteFileAtomically("Status.sav", bytes.data(), bytes.size()); }

    std::filesystem::path previous, scratch;
};

TEST_F(WorldMapStatusTest, SaveWritesDifficultyThenProgress)
{
    Reset(1, 2, 0, false);
    CWorldMap::Instance().SaveStatus();
    // Two 32-bit integers, lowest byte first: difficulty 1, then progress 2.
    EXPECT_EQ(SaveFile(), (Bytes{1, 0, 0, 0, 2, 0, 0, 0}));
}

TEST_F(WorldMapStatusTest, WinningOpensTheNextLevelOnlyOnTheFirstWinOfTheNewest)
{
    struct Case {
        bool freePlay;
        int selected, progress;
        int expectedProgress;
        Bytes expectedFile;
    };
    // Progress moves only when the selected level equals it: selected 1 at progress 1 gives 2,
    // while selected 0 at progress 1 stays at 1. Selected 2 at progress 2 is left out, as that win
    // starts the finale.
    const Case cases[] = {
        {false, 0, 0, 1, {2, 0, 0, 0, 1, 0, 0, 0}},
        {false, 0, 1, 1, {2, 0, 0, 0, 1, 0, 0, 0}}, // a level won before: unchanged, written again
        {false, 1, 1, 2, {2, 0, 0, 0, 2, 0, 0, 0}},
        {false, 0, 2, 2, {2, 0, 0, 0, 2, 0, 0, 0}}, // a first level won again after the finale
        {true, 0, 0, 0, {}},                        // free play writes nothing
    };
    for (const Case& c : cases) {
        // The file of the case before must go, or the free-play case would find its bytes.
        std::filesystem::remove("Status.sav");
        Reset(2, c.progress, c.selected, c.freePlay);
        CWorldMap::Instance().AdvanceQuest();
        EXPECT_EQ(CWorldMap::Instance().questProgress, c.expectedProgress) << c.selected << "/" << c.progress;
        EXPECT_EQ(SaveFile(), c.expectedFile) << c.selected << "/" << c.progress;
        EXPECT_EQ(TheGame().state, kStateMenu) << "no finale before the last level";
    }
}

TEST_F(WorldMapStatusTest, AFailedQuestSaveIsToldWithTheReason)
{
    // A folder under the save file's name makes the write fail, even for a user with every
    // permission.
    std::filesystem::create_directory("Status.sav");
    std::vector<std::string> messages;
    platform::SetMessageBoxHook([&](const std::string& text, const std::string&) { messages.push_back(text); });
    Reset(1, 0, 0, false);
    CWorldMap::Instance().AdvanceQuest();
    // The hook refers to the local list, so it is taken off before the list goes out of scope.
    platform::SetMessageBoxHook({});
    EXPECT_EQ(CWorldMap::Instance().questProgress, 1) << "the quest goes on";
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("quest progress could not be saved to Status.sav: Is a directory"), std::string::npos)
        << messages[0];
    std::string why;
    // Called directly, the save hands the bare reason to its caller, without the sentence shown in
    // the box.
    EXPECT_FALSE(CWorldMap::Instance().SaveStatus(&why));
    EXPECT_EQ(why, "Is a directory");
}

TEST_F(WorldMapStatusTest, WinningTheLastLevelPlaysTheFinale)
{
    REQUIRE_GL_CONTEXT();
    CSoundManager& sound = CSoundManager::Instance();
    // The sound manager outlives the test, so the volume found here is set again at the end.
    const float volume = sound.GetEffectsVolume();
    sound.SetEffectsVolume(0.35f);
    Reset(1, 2, 2, false);
    CWorldMap::Instance().AdvanceQuest();
    // Progress stops at 2, the index of the last level, and is still written to the file.
    EXPECT_EQ(CWorldMap::Instance().questProgress, 2);
    EXPECT_EQ(SaveFile(), (Bytes{1, 0, 0, 0, 2, 0, 0, 0}));
    EXPECT_EQ(TheGame().state, kStateCutscene);
    const CCutscene& cutscene = CCutscene::Instance();
    EXPECT_TRUE(cutscene.ready);
    EXPECT_FALSE(cutscene.finale);
    EXPECT_FLOAT_EQ(cutscene.camera.eye.z, 1.9f);
    // The cutscene raises the effects from 0.35 to 0.7 and keeps the 0.35 it found.
    EXPECT_NEAR(sound.GetEffectsVolume(), 0.7f, 1e-6f);
    EXPECT_NEAR(cutscene.savedEffectsVolume, 0.35f, 1e-6f);
    sound.SetEffectsVolume(volume);
}

TEST_F(WorldMapStatusTest, LoadReadsAsMuchAsTheFileHoldsAndClampsTheValues)
{
    struct Case {
        const char* name;
        bool exists;
        Bytes file;
        int difficulty, progress;
    };
    // Out of range: 7 is cut to the highest difficulty, 2, and the bytes FD FF FF FF are -3, which
    // becomes progress 0. In the longer file the two bytes after the eighth are ignored.
    const Case cases[] = {
        {"whole file", true, {1, 0, 0, 0, 2, 0, 0, 0}, 1, 2},
        {"missing file keeps the values", false, {}, 1, 1},
        {"four bytes fill the difficulty only", true, {2, 0, 0, 0}, 2, 1},
        {"out of range", true, {7, 0, 0, 0, 0xFD, 0xFF, 0xFF, 0xFF}, 2, 0},
        {"longer file", true, {0, 0, 0, 0, 1, 0, 0, 0, 9, 9}, 0, 1},
    };
    for (const Case& c : cases) {
        std::filesystem::remove("Status.sav");
        if (c.exists)
            WriteSave(c.file);
        // The values differ from the defaults so that a field the file does not reach shows as 1,
        // and selection 2 shows that loading sets it back to 0.
        Reset(1, 1, 2, false);
        CWorldMap::Instance().LoadStatus();
        EXPECT_EQ(CWorldMap::Instance().difficulty, c.difficulty) << c.name;
        EXPECT_EQ(CWorldMap::Instance().questProgress, c.progress) << c.name;
        EXPECT_EQ(CWorldMap::Instance().selectedLevel, 0) << c.name << ": the map is entered";
    }
}

} // namespace
