// The settings file: what is read, what is written, and what survives a save.
#include "app/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A config home of its own under the temp folder, removed afterwards.
class SettingsFileTest : public ::testing::Test {
protected:
    // The process id and test name keep tests that run side by side out of each other's files. The
    // member after this one is built from home, so the two must stay declared in this order.
    fs::path home = fs::temp_directory_path() / ("bardwyn-settings-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string file = (home / "bardwyn" / "settings.ini").string();

    void SetUp() override
    {
        // Clears what an earlier process of the same id may have left. The bardwyn folder itself
        // is not made, so a test can tell whether loading created it.
        fs::remove_all(home);
        fs::create_directories(home);
    }
    void TearDown() override
    {
        // The rights come back first: the read-only test takes write permission from home, and
        // without it remove_all could not delete what lies inside.
        fs::permissions(home, fs::perms::owner_all, fs::perm_options::add);
        if (fs::exists(home / "bardwyn"))
            fs::permissions(home / "bardwyn", fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(home);
        // CSettings is one object for the whole process, so values left in it would reach the next
        // test.
        CSettings::Instance().Reset();
    }
    void Write(const std::string& text)
    {
        fs::create_directories(home / "bardwyn");
        // Binary mode passes the bytes on as given, and the temporary stream closes at the end of
        // the statement, before a Load can follow.
        std::ofstream(file, std::ios::binary) << text;
    }
    std::string Read() const
    {
        std::ostringstream text;
        text << std::ifstream(file, std::ios::binary).rdbuf();
        return text.str();
    }
    // Loads the file and returns what it said on standard error.
    std::string LoadSaying()
    {
        ::testing::internal::CaptureStderr();
        // GoogleTest allows one capture of standard error at a time, so a caller must not have its
        // own running.
        CSettings::Instance().Load(file);
        return ::testing::internal::GetCapturedStderr();
    }
};

SettingsValues EveryValueChanged()
{
    // Sets each of the fifteen fields that ExpectSameValues compares. A field left at its default
    // would pass the round trip even if it was never written, so a new setting belongs in both
    // functions.
    SettingsValues values;
    values.musicVolume = 0.4f;
    values.effectsVolume = 0.75f;
    values.audioOffsetMs = 48;
    values.mixerBufferSamples = 256;
    values.brightness = 1.3f;
    values.videoOffsetMs = -12;
    values.display = DisplayMode::Desktop;
    values.windowSize = {1920, 1080};
    values.verticalSync = false;
    values.frameCap = 144;
    values.layout = LayoutFit::FillWidth;
    values.subtitles = true;
    values.noteSpeed = 1.5f;
    values.leftHanded = true;
    values.libraryFolders = {"/music/songs", "/media/usb/more songs"};
    return values;
}

void ExpectSameValues(const SettingsValues& a, const SettingsValues& b)
{
    EXPECT_FLOAT_EQ(a.musicVolume, b.musicVolume);
    EXPECT_FLOAT_EQ(a.effectsVolume, b.effectsVolume);
    EXPECT_EQ(a.audioOffsetMs, b.audioOffsetMs);
    EXPECT_EQ(a.mixerBufferSamples, b.mixerBufferSamples);
    EXPECT_FLOAT_EQ(a.brightness, b.brightness);
    EXPECT_EQ(a.videoOffsetMs, b.videoOffsetMs);
    EXPECT_EQ(a.display, b.display);
    EXPECT_EQ(a.windowSize, b.windowSize);
    EXPECT_EQ(a.verticalSync, b.verticalSync);
    EXPECT_EQ(a.frameCap, b.frameCap);
    EXPECT_EQ(a.layout, b.layout);
    EXPECT_EQ(a.subtitles, b.subtitles);
    EXPECT_FLOAT_EQ(a.noteSpeed, b.noteSpeed);
    EXPECT_EQ(a.leftHanded, b.leftHanded);
    EXPECT_EQ(a.libraryFolders, b.libraryFolders);
}

TEST_F(SettingsFileTest, NoFileGivesTheDefaultsAndWritesNothing)
{
    EXPECT_EQ(LoadSaying(), "");
    ExpectSameValues(CSettings::Instance().Values(), SettingsValues());
    EXPECT_FALSE(fs::exists(home / "bardwyn"));
}

TEST_F(SettingsFileTest, StoredValuesComeBackOnTheNextLoad)
{
    CSettings& settings = CSettings::Instance();
    settings.Load(file);
    ASSERT_TRUE(settings.Store(EveryValueChanged()));
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(Read().rfind("# Bardwyn settings", 0), 0u) << Read();
    EXPECT_NE(Read().find("[library]\nfolder = /music/songs\nfolder = /media/usb/more songs\n"), std::string::npos)
        << Read();

    // With the object reset first, the values compared below can only have come from the file.
    settings.Reset();
    EXPECT_EQ(LoadSaying(), "");
    ExpectSameValues(settings.Values(), EveryValueChanged());
    EXPECT_FALSE(fs::exists(file + ".tmp"));
}

TEST_F(SettingsFileTest, ABadValueGivesItsDefaultAndOneLineNamingTheKey)
{
    struct Case {
        const char* line;
        const char* key;
    };
    // Each case spoils a value in another way: a word, a number out of range, nan, a unit after
    // the digits, a number too big for 32 bits, buffer sizes refused where 256 is taken, and
    // nothing at all.
    const Case cases[] = {
        {"music_volume = loud", "music_volume"},   {"music_volume = 1.5", "music_volume"},
        {"music_volume = nan", "music_volume"},    {"audio_offset_ms = 20ms", "audio_offset_ms"},
        {"audio_offset_ms = 99999999999", "audio_offset_ms"}, {"mixer_buffer = 1000", "mixer_buffer"},
        {"mixer_buffer = 65536", "mixer_buffer"},  {"effects_volume =", "effects_volume"},
    };
    for (const Case& c : cases) {
        // The bad line is followed by good values in later sections and by a second bad one,
        // window_size = 12x10. Hence two lines of complaint in total, while note_speed and mode
        // show that reading goes on past a bad value.
        Write(std::string("[sound]\n") + c.line + "\n[play]\nnote_speed = 2\n[display]\nmode = window\nwindow_size = 12x10\n");
        const std::string said = LoadSaying();
        const SettingsValues& values = CSettings::Instance().Values();
        // Each bad key says one line; the good ones are read.
        EXPECT_NE(said.find(std::string("] ") + c.key + " ="), std::string::npos) << c.line << ": " << said;
        EXPECT_NE(said.find("window_size"), std::string::npos) << c.line << ": " << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << c.line << ": " << said;
        EXPECT_EQ(values.windowSize, WindowSize()) << c.line;
        EXPECT_EQ(values.display, DisplayMode::Window) << c.line;
        // Whichever key was bad, these sound settings all have to be at their defaults, because no
        // case gives one a good value.
        EXPECT_EQ(values.mixerBufferSamples, SettingsValues().mixerBufferSamples) << c.line;
        EXPECT_EQ(values.audioOffsetMs, 0) << c.line;
        EXPECT_FLOAT_EQ(values.effectsVolume, SettingsValues().effectsVolume) << c.line;
        EXPECT_FLOAT_EQ(values.musicVolume, SettingsValues().musicVolume) << c.line;
        EXPECT_FLOAT_EQ(values.noteSpeed, 2.0f) << c.line;
    }
}

TEST_F(SettingsFileTest, ADamagedFileIsReadAsFarAsItMakesSense)
{
    // Binary junk, an unterminated header, CR line ends and a line without '=' around good lines.
    const char damaged[] = "\x01\xff\xfe garbage\0more\n[sound\r\n[play]\r\nnote_speed = 2\r\nleft_handed\n"
                           "left_handed = yes\n=3\n[display\x00]\nbrightness = 0.5";
    // The length is passed because the text holds NUL bytes, and a plain char pointer would end at
    // the first. The minus 1 leaves out the literal's own terminator.
    Write(std::string(damaged, sizeof damaged - 1));
    const std::string said = LoadSaying();
    const SettingsValues& values = CSettings::Instance().Values();
    // The good lines work around the damage: [play] counts after the unclosed [sound, its CR is
    // dropped, left_handed without '=' is passed over, and the full line after it reads yes as on.
    // None of the junk is reported, unlike a bad value for a known key.
    EXPECT_FLOAT_EQ(values.noteSpeed, 2.0f);
    EXPECT_TRUE(values.leftHanded);
    EXPECT_FLOAT_EQ(values.brightness, 1.0f) << "the header with a NUL is no [display]";
    EXPECT_EQ(said, "");
}

TEST_F(SettingsFileTest, CommentsAndUnknownKeysSurviveAStore)
{
    Write("# my settings\n"
          "[sound]\n"
          "; quieter at night\n"
          "music_volume = 0.5   # was 0.7\n"
          "equalizer = rock   # a later version's key\n"
          "\n"
          "[play]\n"
          "note_speed = 2 ;faster\n"
          "[someday]\n"
          "wish = pony\n");
    CSettings& settings = CSettings::Instance();
    settings.Load(file);
    SettingsValues values = settings.Values();
    EXPECT_FLOAT_EQ(values.musicVolume, 0.5f);
    EXPECT_FLOAT_EQ(values.noteSpeed, 2.0f);
    values.musicVolume = 0.8f;
    values.effectsVolume = 0.5f;
    values.leftHanded = true;
    values.frameCap = 60;
    ASSERT_TRUE(settings.Store(values));
    // Unchanged lines keep their comments and spacing, and the new music_volume goes in ahead of
    // its comment. A new key follows the last key of its section, before the blank line; a section
    // the file does not have yet, here [display], is appended. Settings that nobody changed, such
    // as the audio offset, are not written.
    EXPECT_EQ(Read(), "# my settings\n"
                      "[sound]\n"
                      "; quieter at night\n"
                      "music_volume = 0.8   # was 0.7\n"
                      "equalizer = rock   # a later version's key\n"
                      "effects_volume = 0.5\n"
                      "\n"
                      "[play]\n"
                      "note_speed = 2 ;faster\n"
                      "left_handed = on\n"
                      "[someday]\n"
                      "wish = pony\n"
                      "\n"
                      "[display]\n"
                      "frame_cap = 60\n");
}

TEST_F(SettingsFileTest, CommandLineOverridesAreNeverWritten)
{
    Write("[display]\nmode = fullscreen\n");
    CSettings& settings = CSettings::Instance();
    settings.Load(file);
    SettingsValues forThisRun = settings.Values();
    forThisRun.display = DisplayMode::Window;
    forThisRun.windowSize = {1280, 720};
    // From here Values() returns the overridden display, so the copy taken next carries it into
    // Store.
    settings.Override(forThisRun);

    SettingsValues changed = settings.Values();
    changed.brightness = 1.2f;
    ASSERT_TRUE(settings.Store(changed));
    // Only brightness differs from the values in force, so only brightness is written: fullscreen
    // stays in the file while the run keeps its window.
    EXPECT_EQ(Read(), "[display]\nmode = fullscreen\nbrightness = 1.2\n");
    EXPECT_EQ(settings.Values().display, DisplayMode::Window);
}

TEST_F(SettingsFileTest, ControllerProfilesAreSectionsOfTheirOwn)
{
    Write("[controller 03000000ba12]\nname = Old Pad\ngreen = button 0\n# my pad\n");
    CSettings& settings = CSettings::Instance();
    settings.Load(file);
    ASSERT_EQ(settings.ControllerGuids(), std::vector<std::string>{"03000000ba12"});
    EXPECT_EQ(settings.ControllerProfile("03000000ba12"), (SettingsEntries{{"name", "Old Pad"}, {"green", "button 0"}}));

    ASSERT_TRUE(settings.StoreControllerProfile("03000000ba12", {{"name", "Old Pad"}, {"green", "button 4"}}));
    // A line break inside a value would split it over two lines of the file, so it is stored as a
    // space.
    ASSERT_TRUE(settings.StoreControllerProfile("0500aa", {{"name", "Axe\nwith a line break"}, {"strum", "hat"}}));
    settings.Reset();
    settings.Load(file);
    EXPECT_EQ(settings.ControllerGuids(), (std::vector<std::string>{"03000000ba12", "0500aa"}));
    EXPECT_EQ(settings.ControllerProfile("03000000ba12"), (SettingsEntries{{"name", "Old Pad"}, {"green", "button 4"}}));
    EXPECT_EQ(settings.ControllerProfile("0500aa"), (SettingsEntries{{"name", "Axe with a line break"}, {"strum", "hat"}}));
    EXPECT_NE(Read().find("# my pad"), std::string::npos);
}

// The folder cannot take the file: the game runs with the defaults and says so once.
void ExpectUnwritableSaidOnce(CSettings& settings, const std::string& saidAtLoad)
{
    // The load and the two stores together may say one line, whichever of them meets the trouble
    // first, which is why the text from the load is passed in.
    SettingsValues values = settings.Values();
    values.musicVolume = 0.2f;
    ::testing::internal::CaptureStderr();
    const bool first = settings.Store(values);
    values.musicVolume = 0.3f;
    const bool second = settings.Store(values);
    const std::string said = saidAtLoad + ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("cannot write"), std::string::npos) << said;
    EXPECT_FLOAT_EQ(settings.Values().musicVolume, 0.3f) << "the run keeps the change all the same";
}

TEST_F(SettingsFileTest, AReadOnlyConfigFolderRunsWithDefaultsAndSaysSoOnce)
{
    fs::permissions(home, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    // Some users, root among them, can write whatever the permission bits say, and then the folder
    // is not read-only for this test. TearDown still runs after the skip.
    if (::access(home.c_str(), W_OK) == 0)
        GTEST_SKIP() << "this user may write into read-only folders";
    const std::string said = LoadSaying();
    ExpectSameValues(CSettings::Instance().Values(), SettingsValues());
    ExpectUnwritableSaidOnce(CSettings::Instance(), said);
}

TEST_F(SettingsFileTest, AFileInThePlaceOfTheFolderRunsWithDefaultsAndSaysSoOnce)
{
    // A plain file of this name keeps the folder from being made whoever runs the test, so unlike
    // the test above this one needs no skip.
    std::ofstream(home / "bardwyn") << "not a folder\n";
    const std::string said = LoadSaying();
    ExpectSameValues(CSettings::Instance().Values(), SettingsValues());
    ExpectUnwritableSaidOnce(CSettings::Instance(), said);
}

TEST(SettingsPath, FollowsXdgConfigHomeThenHome)
{
    struct Case {
        const char* configHome;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/cfg", "/home/p", "/cfg/bardwyn/settings.ini"},
        {nullptr, "/home/p", "/home/p/.config/bardwyn/settings.ini"},
        {"relative/cfg", "/home/p", "/home/p/.config/bardwyn/settings.ini"}, // relative ones are to be ignored
        {nullptr, nullptr, ""},
    };
    // Copied into strings, because setenv may change the memory that getenv's pointers refer to.
    // The variables belong to the whole process and are put back after the loop.
    const std::string savedConfig = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    for (const Case& c : cases) {
        // A null entry means the variable is unset. With both unset there is no path to give, and
        // the answer is an empty string.
        c.configHome ? ::setenv("XDG_CONFIG_HOME", c.configHome, 1) : ::unsetenv("XDG_CONFIG_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        EXPECT_EQ(CSettings::DefaultPath(), c.expected);
    }
    savedConfig.empty() ? ::unsetenv("XDG_CONFIG_HOME") : ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    savedHome.empty() ? ::unsetenv("HOME") : ::setenv("HOME", savedHome.c_str(), 1);
}

TEST(SettingsWindowSize, ReadsWidthByHeightWithinBounds)
{
    struct Case {
        const char* text;
        bool valid;
        int width, height;
    };
    // Refused are a capital X, a missing side, a sign, a third number, and sizes outside the
    // bounds: 100x100 is too small where 320x320 is taken, and 99999x600 is too wide.
    const Case cases[] = {
        {"1280x720", true, 1280, 720}, {"320x320", true, 320, 320}, {"800X600", false, 0, 0},
        {"x600", false, 0, 0},         {"800x", false, 0, 0},       {"100x100", false, 0, 0},
        {"-800x600", false, 0, 0},     {"800x600x2", false, 0, 0},  {"99999x600", false, 0, 0},
    };
    for (const Case& c : cases) {
        const auto size = ParseWindowSize(c.text);
        ASSERT_EQ(size.has_value(), c.valid) << c.text;
        if (size) {
            EXPECT_EQ(*size, (WindowSize{c.width, c.height})) << c.text;
        }
    }
}

} // namespace
