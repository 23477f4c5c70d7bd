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
        dir = std::filesystem::temp_directory_path() / ("bardwyn-fs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Scripts");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(FileSystemTest, BackslashPathsOpenTheSameFile)
{
    std::ofstream(dir / "Scripts" / "worldmap.txt") << "Tavern";
    EXPECT_EQ(platform::NativePath("Scripts\\worldmap.txt"), "Scripts/worldmap.txt");
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(platform::ReadWholeFile((dir.string() + "\\Scripts\\worldmap.txt"), bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "Tavern");
}

TEST_F(FileSystemTest, ReadWholeFileIsBoundedAndFailsOnMissingFiles)
{
    std::ofstream(dir / "big.bin") << std::string(100, 'x');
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

} // namespace
