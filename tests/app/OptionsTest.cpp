// The command line and the journal files of --replay.
#include "app/InputJournal.h"
#include "app/Options.h"

#include <gtest/gtest.h>

namespace {

// Runs each argument list through ParseOptions on its own. For a refused list only the error text
// is checked, so the remaining columns of those rows carry no expectation.
TEST(Options, AreAdditiveAndMalformedOnesAreRefused)
{
    struct Case {
        std::vector<std::string> arguments;
        bool accepted;
        bool windowed;
        int playLevel;
        bool autoplay;
        std::string replayFile;
    };
    // The row without arguments fixes the defaults, among them -1 as the level when --play is
    // absent. A typed -1 is refused all the same, as is 12345.
    const Case cases[] = {
        {{}, true, false, -1, false, ""},
        {{"--windowed", "--play", "3", "--autoplay"}, true, true, 3, true, ""},
        {{"--replay", "run.txt", "--windowed"}, true, true, -1, false, "run.txt"},
        {{"--play"}, false, false, -1, false, ""},
        {{"--play", "-1"}, false, false, -1, false, ""},
        {{"--play", "12345"}, false, false, -1, false, ""},
        {{"--replay"}, false, false, -1, false, ""},
        {{"--replay", ""}, false, false, -1, false, ""},
        {{"--fullscreen"}, false, false, -1, false, ""},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto options = ParseOptions(c.arguments, error);
        const std::string name = c.arguments.empty() ? "(none)" : c.arguments.front();
        // Has to be an ASSERT: past it, an empty result can only belong to a row meant to be
        // refused, and the checks further down dereference options.
        ASSERT_EQ(options.has_value(), c.accepted) << name;
        if (!options) {
            EXPECT_FALSE(error.empty()) << name;
            continue;
        }
        EXPECT_EQ(options->windowed, c.windowed) << name;
        EXPECT_EQ(options->playLevel, c.playLevel) << name;
        EXPECT_EQ(options->autoplay, c.autoplay) << name;
        EXPECT_EQ(options->replayFile, c.replayFile) << name;
    }
}

// Covers two routes: frameMs, quitAfterSong and help are read from the parsed options, while
// vertical sync and the frame cap are read from the settings after WithCommandLine has applied the
// options.
TEST(Options, TimingOptionsAreReadAndBoundedAndOverrideTheSettingsForTheRun)
{
    struct Case {
        std::vector<std::string> arguments;
        bool accepted;
        double frameMs;
        bool quit, help, vsync;
        int frameCap;
    };
    // Fractions are accepted for --frame-ms but not for --frame-cap, where 59.5 is refused.
    // Trailing letters are refused, so "16ms" is not read as 16. NaN needs its own row because it
    // compares false with any bound, so a check for values outside the range would let it through.
    const Case cases[] = {
        {{"--frame-ms", "16.667", "--quit-after-song"}, true, 16.667, true, false, true, 0},
        {{"--frame-ms", "6.944", "--autoplay", "--play", "3"}, true, 6.944, false, false, true, 0},
        {{"--help"}, true, 0.0, false, true, true, 0},
        {{"--no-vsync", "--frame-cap", "144"}, true, 0.0, false, false, false, 144},
        {{"--frame-ms"}, false, 0.0, false, false, true, 0},
        {{"--frame-ms", "0"}, false, 0.0, false, false, true, 0},
        {{"--frame-ms", "-5"}, false, 0.0, false, false, true, 0},
        {{"--frame-ms", "nan"}, false, 0.0, false, false, true, 0},
        {{"--frame-ms", "16ms"}, false, 0.0, false, false, true, 0},
        {{"--frame-ms", "1001"}, false, 0.0, false, false, true, 0},
        {{"--frame-cap", "59.5"}, false, 0.0, false, false, true, 0},
        {{"--frame-cap", "0"}, false, 0.0, false, false, true, 0},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto options = ParseOptions(c.arguments, error);
        // Several rows begin with the same option, so its first value is added to tell them apart
        // in a failure.
        const std::string name = c.arguments.front() + (c.arguments.size() > 1 ? " " + c.arguments[1] : "");
        ASSERT_EQ(options.has_value(), c.accepted) << name;
        if (!options) {
            EXPECT_FALSE(error.empty()) << name;
            continue;
        }
        EXPECT_DOUBLE_EQ(options->frameMs, c.frameMs) << name;
        EXPECT_EQ(options->quitAfterSong, c.quit) << name;
        EXPECT_EQ(options->help, c.help) << name;
        // Starts from default settings, so vertical sync on and a cap of 0 are what must remain
        // where the command line says nothing.
        const SettingsValues values = WithCommandLine(SettingsValues{}, *options);
        EXPECT_EQ(values.verticalSync, c.vsync) << name;
        EXPECT_EQ(values.frameCap, c.frameCap) << name;
    }
    // An option added to this test should be added here too, so that the usage text is held to it.
    for (const char* option : {"--frame-ms", "--quit-after-song", "--help", "--no-vsync", "--frame-cap"})
        EXPECT_NE(std::string(kUsage).find(option), std::string::npos) << option << " is listed";
}

// The difficulty may come before or after the folder, and is "medium" when only a folder is given.
// A name outside the accepted ones, such as "Expert+", refuses the whole command line instead of
// falling back to that default.
TEST(Options, SongFolderWithItsDifficulty)
{
    const struct {
        std::vector<std::string> arguments;
        bool accepted;
        std::string songFolder;
        std::string difficulty;
    } cases[] = {
        {{"--song", "/songs/A Song"}, true, "/songs/A Song", "medium"},
        {{"--song", "x", "--difficulty", "expert", "--autoplay"}, true, "x", "expert"},
        {{"--difficulty", "easy", "--song", "x"}, true, "x", "easy"},
        {{"--song"}, false, "", ""},
        {{"--song", ""}, false, "", ""},
        {{"--song", "x", "--difficulty"}, false, "", ""},
        {{"--song", "x", "--difficulty", "Expert+"}, false, "", ""},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto options = ParseOptions(c.arguments, error);
        ASSERT_EQ(options.has_value(), c.accepted) << c.arguments.size();
        if (!options) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(options->songFolder, c.songFolder);
        EXPECT_EQ(options->difficulty, c.difficulty);
    }
}

// Shows which saved values a run keeps. --windowed replaces the display mode and keeps the saved
// size, while --window-size replaces both.
TEST(Options, WindowSizeMakesAWindowOfThatSizeForTheRunOnly)
{
    struct Case {
        std::vector<std::string> arguments;
        bool accepted;
        DisplayMode display;
        WindowSize size;
    };
    // Desktop is saved on purpose as the opposite of a window, so a row expecting Window can only
    // pass if the command line changed it.
    SettingsValues saved;
    saved.display = DisplayMode::Desktop;
    saved.windowSize = {1024, 768};
    const Case cases[] = {
        {{}, true, DisplayMode::Desktop, {1024, 768}},
        {{"--windowed"}, true, DisplayMode::Window, {1024, 768}},
        {{"--window-size", "1920x1080"}, true, DisplayMode::Window, {1920, 1080}},
        {{"--window-size"}, false, {}, {}},
        {{"--window-size", "big"}, false, {}, {}},
        {{"--window-size", "10x10"}, false, {}, {}},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto options = ParseOptions(c.arguments, error);
        // The last argument is used as the label here, since it holds the size that sets the rows
        // apart.
        const std::string name = c.arguments.empty() ? "(none)" : c.arguments.back();
        ASSERT_EQ(options.has_value(), c.accepted) << name;
        if (!options) {
            // An error that exists is not enough: it must name the option at fault, which is
            // --window-size in each refused row.
            EXPECT_NE(error.find("--window-size"), std::string::npos) << error;
            continue;
        }
        const SettingsValues run = WithCommandLine(saved, *options);
        EXPECT_EQ(run.display, c.display) << name;
        EXPECT_EQ(run.windowSize, c.size) << name;
    }
}

// A line with "down" or "up" gives one entry, while a line with only a key is a tap and gives two,
// a press and its release. Blank lines, comments, leading spaces and a last line without a line
// break are all part of the sample.
TEST(InputJournal, ReadsPressesReleasesAndTapsAndSkipsComments)
{
    std::string error;
    const auto journal = CInputJournal::Parse("# the main menu\n"
                                              "10 Down\n"
                                              "\n"
                                              "  20 A down   # confirm\n"
                                              "23 A up\n"
                                              "40 Escape",
                                              error);
    ASSERT_TRUE(journal) << error;
    // The tap at 10 is released kTapFrames later. The one at 40 is released at 42, which also
    // fixes kTapFrames at 2, so changing that constant breaks this list.
    const std::vector<CInputJournal::Entry> expected = {
        {10, DIK_DOWN, true}, {10 + CInputJournal::kTapFrames, DIK_DOWN, false}, {20, DIK_A, true},
        {23, DIK_A, false},   {40, DIK_ESCAPE, true},                             {42, DIK_ESCAPE, false},
    };
    // Stops on a different count, because the loop below indexes both lists up to the expected
    // size.
    ASSERT_EQ(journal->Entries().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(journal->Entries()[i].frame, expected[i].frame) << i;
        EXPECT_EQ(journal->Entries()[i].key, expected[i].key) << i;
        EXPECT_EQ(journal->Entries()[i].down, expected[i].down) << i;
    }
    // The last frame is the release of the final tap, not the 40 written in the journal.
    EXPECT_EQ(journal->LastFrame(), 42);
}

TEST(InputJournal, RefusesLinesItDoesNotUnderstandNamingTheLine)
{
    // The last: a tap whose release would come after the last frame there can be.
    const char* const bad[] = {"5", "x A", "-1 A", "5 Shift", "5 A sideways", "5 A down now", "5x A",
                               "9223372036854775806 A"};
    // The large number is one below the greatest signed 64-bit value, so a release two frames
    // later would overflow.
    for (const char* line : bad) {
        std::string error;
        const std::string text = std::string("1 A\n") + line + "\n";
        EXPECT_FALSE(CInputJournal::Parse(text, error)) << line;
        EXPECT_NE(error.find("line 2"), std::string::npos) << line << ": " << error;
    }
}


// Each --songs adds a folder instead of replacing the one before, and the order given is kept even
// with another option in between.
TEST(Options, LibraryFoldersRepeatAndScanIsAFlag)
{
    std::string error;
    const auto options = ParseOptions({"--songs", "/a", "--scan", "--songs", "/b c"}, error);
    ASSERT_TRUE(options.has_value()) << error;
    EXPECT_TRUE(options->scan);
    EXPECT_EQ(options->libraryFolders, (std::vector<std::string>{"/a", "/b c"}));
    // A missing folder and an empty one are both refused; the printed size, 1 or 2, tells which of
    // them failed.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--songs"}, {"--songs", ""}})
        EXPECT_FALSE(ParseOptions(bad, error).has_value()) << bad.size();
}

} // namespace
