// Controller profiles: their text in the settings file, and how a control is judged held.
#include "app/ControllerSettings.h"
#include "app/Settings.h"
#include "input/ControllerProfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using B = ControlBinding;

TEST(ControllerProfileText, EveryKindOfBindingReadsBackAsWritten)
{
    struct Case {
        ControlBinding binding;
        const char* text;
    };
    // The text gives the index first, then for an axis the side, the threshold and the rest; true
    // is written as < and false as >=. A hat angle is in hundredths of a degree clockwise from up,
    // so 22500 is written down-left.
    const Case cases[] = {
        {B{}, "none"},
        {B::Button(0), "button 0"},
        {B::Button(127), "button 127"},
        {B::Hat(0, 0), "hat 0 up"},
        {B::Hat(3, 22500), "hat 3 down-left"},
        {B::Axis(4, true, 2000, 32767), "axis 4 < 2000 rest 32767"},
        {B::Axis(1, false, 1, 0), "axis 1 >= 1 rest 0"},
        {B::Axis(2, false, 49151, 0), "axis 2 >= 49151 rest 0"},
        {B::Axis(0, true, -512, 0), "axis 0 < -512 rest 0"},
        {B::Key(DIK_RETURN), "key 28"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatBinding(c.binding), c.text);
        EXPECT_EQ(ParseBinding(c.text), c.binding) << c.text;
    }
}

TEST(ControllerProfileText, TextItDoesNotWriteIsRefused)
{
    // Near misses of the written form: an index one past the last (button 128, hat 4, axis 8, key
    // 256), a missing part, trailing words, or a number off the axis's scale, such as a rest of
    // 5000 on axis 0, which runs from -1024 to 1024.
    for (const char* text : {"", "button", "button -1", "button 128", "button 3 4", "buttons 3", "hat 4 up", "hat 0 sideways",
                             "hat 0", "axis 8 < 0 rest 0", "axis 2 < 70000 rest 0", "axis 2 <= 100 rest 0", "axis 2 < 100",
                             "axis 0 < 0 rest 5000", "key 0", "key 256", "key A", "none 1"})
        EXPECT_FALSE(ParseBinding(text).has_value()) << '"' << text << '"';
}

TEST(ControllerProfileText, AProfileSurvivesItsEntriesAndABadValueLeavesOnlyItsActionUnbound)
{
    for (InputMode mode : {kInputGuitar, kInputJoystick, kInputKeyboard}) {
        const ControllerProfile profile = BuiltInProfile(mode);
        std::vector<std::string> problems;
        EXPECT_EQ(ProfileFromEntries(ProfileToEntries(profile), problems), profile) << mode;
        EXPECT_TRUE(problems.empty());
    }
    std::vector<std::string> problems;
    const ControllerProfile read =
        ProfileFromEntries({{"casts", "held"}, {"green", "button 2"}, {"red", "button two"}, {"colour", "blue"}}, problems);
    EXPECT_EQ(read[Action::Green], B::Button(2));
    EXPECT_EQ(read[Action::Red], B{});
    EXPECT_EQ(read[Action::Yellow], B{}) << "an action without an entry is not bound";
    EXPECT_FALSE(read.latchedCasts);
    // The unknown entry colour is passed over without a report; the list holds just the value that
    // could not be read, written as it stood in the entries.
    EXPECT_EQ(problems, std::vector<std::string>{"red = button two"});
}

TEST(ControllerProfileJudging, EachKindIsHeldAtItsControlAndItsThreshold)
{
    // The readings sit right at the thresholds below: z is 42501 and is held at a threshold of
    // 42501 but not 42502, and ry is 1999 and is held below 2000 but not below 1999. One side
    // includes its threshold, the other does not.
    JoystickState stick;
    uint8_t keys[256] = {};
    stick.buttons[9] = 0x80;
    stick.pov[1] = 18000;
    stick.z = 42501;
    stick.ry = 1999;
    stick.y = -1;
    keys[DIK_G] = 0x80;
    struct Case {
        ControlBinding binding;
        bool held;
    };
    const Case cases[] = {
        {B{}, false},
        {B::Button(9), true},
        {B::Button(8), false},
        {B::Hat(1, 18000), true},
        {B::Hat(1, 0), false},
        {B::Hat(0, 18000), false},
        {B::Axis(2, false, 42501, 32767), true},
        {B::Axis(2, false, 42502, 32767), false},
        {B::Axis(4, true, 2000, 32767), true},
        {B::Axis(4, true, 1999, 32767), false},
        {B::Axis(1, true, 0, 0), true},
        {B::Axis(1, false, 1, 0), false},
        {B::Key(DIK_G), true},
        {B::Key(DIK_F), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BindingHeld(c.binding, stick, keys), c.held) << FormatBinding(c.binding);
}

TEST(ControllerProfileJudging, AnAxisAmountRunsFromItsRestToTheEndOfItsTravel)
{
    JoystickState stick;
    const uint8_t keys[256] = {};
    const ControlBinding tiltFromEnd = B::Axis(2, false, 32768, 0); // rests at 0, tilted to 65535
    const ControlBinding whammyDown = B::Axis(3, true, 16000, 32767);
    stick.z = 0;
    stick.rx = 32767;
    EXPECT_FLOAT_EQ(BindingAmount(tiltFromEnd, stick, keys), 0.0f);
    EXPECT_FLOAT_EQ(BindingAmount(whammyDown, stick, keys), 0.0f);
    stick.z = 65535;
    stick.rx = 0;
    EXPECT_FLOAT_EQ(BindingAmount(tiltFromEnd, stick, keys), 1.0f);
    EXPECT_FLOAT_EQ(BindingAmount(whammyDown, stick, keys), 1.0f);
    stick.rx = 65535; // pushed the other way
    // The whammy rests at 32767 and is pushed towards 0, so 65535 lies on the far side of its
    // rest; the amount stops at 0 there instead of going negative.
    EXPECT_FLOAT_EQ(BindingAmount(whammyDown, stick, keys), 0.0f);
}

// Profiles in the settings file: by GUID, for the device of the name they were saved for.
class ControllerSettingsTest : public ::testing::Test {
protected:
    // The process id keeps test runs side by side from sharing, and deleting, one directory.
    std::filesystem::path home = std::filesystem::temp_directory_path() / ("bardwyn-controllers-" + std::to_string(::getpid()));
    std::string file = (home / "settings.ini").string();
    void SetUp() override
    {
        std::filesystem::remove_all(home);
        std::filesystem::create_directories(home);
        // The directory has just been emptied, so this loads a file that does not exist yet; it
        // gives the shared settings object the path that later saves go to.
        CSettings::Instance().Load(file);
    }
    void TearDown() override
    {
        // The settings object outlives the test, so its sections are dropped before the next test
        // loads its own.
        CSettings::Instance().Reset();
        std::filesystem::remove_all(home);
    }
};

TEST_F(ControllerSettingsTest, ASavedProfileComesBackForItsDeviceAfterARestart)
{
    ControllerProfile profile;
    profile[Action::Green] = B::Button(0);
    profile[Action::StrumUp] = B::Hat(0, 0);
    profile[Action::Tilt] = B::Axis(5, false, 32768, 0);
    ASSERT_TRUE(SaveControllerProfile(CSettings::Instance(), "0300aa", "Fret Axe  ", profile));
    ASSERT_TRUE(SaveControllerProfile(CSettings::Instance(), kKeyboardProfileId, "Keyboard", BuiltInProfile(kInputKeyboard)));

    // Stands in for a restart: with the memory cleared, what comes back has to come from the file,
    // and a device name ending in two spaces still has to match.
    CSettings::Instance().Reset();
    CSettings::Instance().Load(file);
    EXPECT_EQ(SavedControllerProfile(CSettings::Instance(), "0300aa", "Fret Axe  "), profile);
    EXPECT_EQ(SavedControllerProfile(CSettings::Instance(), kKeyboardProfileId, "Keyboard"), BuiltInProfile(kInputKeyboard));
    EXPECT_FALSE(SavedControllerProfile(CSettings::Instance(), "0300aa", "Another Axe")) << "the same kind under another name";
    EXPECT_FALSE(SavedControllerProfile(CSettings::Instance(), "0300ab", "Fret Axe"));
    EXPECT_FALSE(SavedControllerProfile(CSettings::Instance(), "", ""));
}

TEST_F(ControllerSettingsTest, ABadLineInAProfileIsNamedAndLeavesTheRestPlaying)
{
    // The temporary stream closes at the end of this statement, so the text is written out before
    // Load opens the file.
    std::ofstream(file) << "[controller 0300aa]\nname = Pad\ngreen = button 1\nred = trigger 4\n";
    CSettings::Instance().Load(file);
    ::testing::internal::CaptureStderr();
    const std::optional<ControllerProfile> profile = SavedControllerProfile(CSettings::Instance(), "0300aa", "Pad");
    // Taken before the first ASSERT, whose early return would leave stderr captured.
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(profile);
    EXPECT_EQ((*profile)[Action::Green], B::Button(1));
    EXPECT_EQ((*profile)[Action::Red], B{});
    EXPECT_NE(said.find("red = trigger 4"), std::string::npos) << said;
}

} // namespace
