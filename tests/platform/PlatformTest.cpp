/*
 * Exercises the message box hook and the file functions against real files. Each file test gets a
 * temporary folder from the fixture, prepares files there, calls the platform function and checks
 * both its result and what is left on disk. The atomic write tests depend on the temporary file
 * being named after the target with .tmp added. The full-disk case needs /dev/full, as found on
 * Linux.
 */
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <vector>

namespace {

TEST(MessageBoxHook, RecordsTextAndCaptionInsteadOfBlocking)
{
    std::vector<std::pair<std::string, std::string>> seen;
    platform::SetMessageBoxHook([&](const std::string& text, const std::string& caption) { seen.emplace_back(text, caption); });
    platform::ShowMessageBox("Cannot change to selected desktop resolution.", "", platform::MessageIcon::Error);
    platform::ShowMessageBox("Could not load x", "Error");
    // The hook refers to the local vector, so it is cleared before the vector goes, and before
    // ASSERT_EQ, which can leave the test early.
    platform::SetMessageBoxHook(nullptr);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, "Cannot change to selected desktop resolution.");
    EXPECT_EQ(seen[0].second, "");
    EXPECT_EQ(seen[1].second, "Error");
}

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test runs going at the same time out of each other's folder, which
        // TearDown deletes whole.
        dir = std::filesystem::temp_directory_path() / ("bardwyn-fs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Scripts");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(FileSystemTest, BackslashPathsOpenTheSameFile)
{
    // The unnamed stream closes at the end of the statement, so the text is written out before it
    // is read back.
    std::ofstream(dir / "Scripts" / "worldmap.txt") << "Tavern";
    EXPECT_EQ(platform::NativePath("Scripts\\worldmap.txt"), "Scripts/worldmap.txt");
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(platform::ReadWholeFile((dir.string() + "\\Scripts\\worldmap.txt"), bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "Tavern");
}

TEST_F(FileSystemTest, ReadWholeFileIsBoundedAndFailsOnMissingFiles)
{
    std::ofstream(dir / "big.bin") << std::string(100, 'x');
    // Filled beforehand so that the failed read can be seen to empty it. The limit is inclusive:
    // 100 bytes fail at 99 and pass at 100.
    std::vector<unsigned char> bytes{1, 2, 3};
    EXPECT_FALSE(platform::ReadWholeFile((dir / "big.bin").string(), bytes, 99));
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(platform::ReadWholeFile((dir / "big.bin").string(), bytes, 100));
    EXPECT_EQ(bytes.size(), 100u);
    EXPECT_FALSE(platform::ReadWholeFile((dir / "missing.bin").string(), bytes));
}

TEST_F(FileSystemTest, AtomicWriteReplacesAndLeavesNoTemporary)
{
    const std::string path = (dir / "Status.sav").string();
    std::ofstream(path) << "old";
    const unsigned char fresh[8] = {1, 0, 0, 0, 2, 0, 0, 0};
    ASSERT_TRUE(platform::WriteFileAtomically(path, fresh, sizeof fresh));
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(platform::ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes, std::vector<unsigned char>(fresh, fresh + 8));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    // A folder that does not exist: the write fails and reports it.
    EXPECT_FALSE(platform::WriteFileAtomically((dir / "nope" / "x").string(), fresh, sizeof fresh));
}

TEST_F(FileSystemTest, FailedAtomicWritesSayWhyAndLeaveTheOldFileAndNoTemporary)
{
    const unsigned char fresh[8] = {1, 0, 0, 0, 2, 0, 0, 0};
    // A full disk: the temporary file is a link to the device that is always full.
    std::filesystem::create_symlink("/dev/full", dir / "Full.sav.tmp");
    std::ofstream(dir / "Full.sav") << "old";
    std::filesystem::create_directory(dir / "Folder.sav");
    struct Case {
        std::filesystem::path path;
        const char* why;
    };
    // One failure each for writing the data, replacing the target and creating a file in a missing
    // folder; the reasons are the system's own error texts.
    const Case cases[] = {
        {dir / "Full.sav", "No space left on device"},
        {dir / "Folder.sav", "Is a directory"},
        {dir / "nope" / "x.sav", "No such file or directory"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(platform::WriteFileAtomically(c.path.string(), fresh, sizeof fresh, &why)) << c.path;
        EXPECT_EQ(why, c.why) << c.path;
        // exists follows links, and /dev/full is still there, so for Full.sav a false result means
        // the link itself was removed.
        EXPECT_FALSE(std::filesystem::exists(c.path.string() + ".tmp")) << c.path;
    }
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(platform::ReadWholeFile((dir / "Full.sav").string(), bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "old");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "Folder.sav"));
}

TEST_F(FileSystemTest, InterruptedWritesOfTheGivenKindsAreRemoved)
{
    // Just the first two end in a given kind followed by .tmp; the others are a kind not asked
    // for, finished files, and a name with no kind.
    const char* files[] = {"Status.sav.tmp", "Song.hss.tmp", "Song.hss", "notes.txt.tmp", "Status.sav", "plain.tmp"};
    for (const char* name : files)
        std::ofstream(dir / name) << "x";
    std::filesystem::create_directory(dir / "Folder.hss.tmp");
    platform::RemoveInterruptedWrites(dir.string(), {".sav", ".hss"});
    for (const char* name : files) {
        const bool interrupted = std::string(name) == "Status.sav.tmp" || std::string(name) == "Song.hss.tmp";
        EXPECT_EQ(std::filesystem::exists(dir / name), !interrupted) << name;
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "Folder.hss.tmp")) << "only files are removed";
    platform::RemoveInterruptedWrites((dir / "missing").string(), {".sav"}); // no folder: nothing happens
}

} // namespace
