/*
 * Checks the options page, where confirming a setting hands the strum bar to it until the next
 * Confirm. Volumes and brightness run through the same tests by way of a table of getters,
 * setters, steps and limits. Subtitles are a plain switch, checked in the settings, in the text
 * drawn and in the stored file. The settings belong to singletons, so the tests of volumes and
 * brightness set them again at the end.
 */
#include "ui/MenuTestSupport.h"

#include "app/GammaRamp.h"
#include "app/Settings.h"
#include "media/Font.h"
#include "media/SoundManager.h"
#include "platform/Audio.h"
#include "scene/GLState.h"
#include "ui/MenuPages.h"

#include <fstream>
#include <functional>
#include <iterator>

namespace {

constexpr const char* kOptions = "AddButton('Effects', 110, 218, 'SOUND') AddButton('Music', 110, 288, 'MUSIC') "
                                 "AddButton('Brightness', 110, 348, 'VIDEO') AddButton('Back', 110, 440, 'MAIN')";

// One adjustable value and the button that controls it. strumSound tells whether a strum that
// changes the value is heard on the menu channel.
struct Setting {
    const char* name;
    int button;
    std::function<float()> get;
    std::function<void(float)> set;
    float step;
    float top;
    bool strumSound;
};

// The lambdas refer to the singletons themselves and not to this function's locals, so they can be
// called after it has returned. Brightness goes up to 2, the volumes to 1, all in steps of 0.05.
std::vector<Setting> Settings()
{
    CSoundManager& sound = CSoundManager::Instance();
    CGammaRamp& gamma = CGammaRamp::Instance();
    return {
        {"effects volume", 0, [&] { return sound.GetEffectsVolume(); }, [&](float v) { sound.SetEffectsVolume(v); }, 0.05f, 1.0f, true},
        {"music volume", 1, [&] { return sound.GetMusicVolume(); }, [&](float v) { sound.SetMusicVolume(v); }, 0.05f, 1.0f, false},
        {"brightness", 2, [&] { return gamma.GetBrightness(); }, [&](float v) { gamma.SetBrightness(v); }, 0.05f, 2.0f, false},
    };
}

bool StrumSoundPlays() { return platform::IsChannelPlaying(sound::kMenuBegin); }

class MenuOptionsTest : public MenuTest {
protected:
    // Strums down from index 0 to the wanted button, as a player would; brightness, index 2, takes
    // two. The strum bar must not be held by a setting at that point, or the strums would change
    // its value instead.
    MenuPage& OptionsPage(int button)
    {
        MenuPage& page = LoadScript(4, kOptions);
        page.effect = MenuEffect::Idle;
        for (int i = 0; i < button; ++i)
            StrumDown();
        return page;
    }
};

TEST_F(MenuOptionsTest, ConfirmedSettingTakesTheStrumBarUntilConfirmedAgain)
{
    for (const Setting& setting : Settings()) {
        const float saved = setting.get();
        // Thirteen steps below the top is 0.35 for the volumes and 1.35 for brightness. The first
        // strum then gives 0.40 or 1.40, and the thirteenth reaches the top exactly.
        setting.set(setting.top - 13 * setting.step);
        MenuPage& page = OptionsPage(setting.button);
        ASSERT_TRUE(Confirm());
        // Had Confirm started a fade out, alpha would have fallen visibly after half a second.
        RunFor(0.5f);
        EXPECT_EQ(g_currentPage, 4) << setting.name << ": the page stays";
        EXPECT_FLOAT_EQ(page.alpha, 1.0f) << setting.name;

        for (int strum = 1; strum <= 13; ++strum) {
            // The channel is silenced before the strum, so a sound still playing from an earlier
            // one is not taken for this one's.
            CSoundManager::Instance().StopEffects();
            StrumUp();
            EXPECT_NEAR(setting.get(), setting.top - (13 - strum) * setting.step, 1e-4f) << setting.name << " strum " << strum;
            EXPECT_EQ(StrumSoundPlays(), setting.strumSound) << setting.name << " strum " << strum;
        }
        EXPECT_NEAR(setting.get(), setting.top, 1e-4f) << setting.name;
        CSoundManager::Instance().StopEffects();
        StrumUp();
        EXPECT_FLOAT_EQ(setting.get(), setting.top) << setting.name << " stays at the top";
        EXPECT_FALSE(StrumSoundPlays()) << setting.name << ": no sound when nothing changes";
        EXPECT_EQ(page.SelectedIndex(), setting.button) << setting.name << ": the selection stays";

        StrumDown();
        EXPECT_NEAR(setting.get(), setting.top - setting.step, 1e-4f) << setting.name;
        ASSERT_TRUE(Confirm()); // releases the strum bar
        StrumDown();
        // The value is unchanged from before the release, which shows that this strum went to the
        // selection alone.
        EXPECT_NEAR(setting.get(), setting.top - setting.step, 1e-4f) << setting.name;
        EXPECT_EQ(page.SelectedIndex(), setting.button + 1) << setting.name << ": strums move the selection again";
        setting.set(saved);
    }
}

TEST_F(MenuOptionsTest, SettingsStopAtZero)
{
    for (const Setting& setting : Settings()) {
        const float saved = setting.get();
        // One step above zero: the first strum down reaches 0, and the second has nothing left to
        // change and must make no sound.
        setting.set(0.05f);
        OptionsPage(setting.button);
        Confirm();
        StrumDown();
        EXPECT_NEAR(setting.get(), 0.0f, 1e-6f) << setting.name;
        CSoundManager::Instance().StopEffects();
        StrumDown();
        EXPECT_FLOAT_EQ(setting.get(), 0.0f) << setting.name;
        EXPECT_FALSE(StrumSoundPlays()) << setting.name;
        // Releases the strum bar before the next pass uses strums to find its button.
        Confirm();
        setting.set(saved);
    }
}

TEST_F(MenuOptionsTest, BrightnessAtTwoStaysAtTwo)
{
    CGammaRamp& gamma = CGammaRamp::Instance();
    gamma.SetBrightness(2.0f);
    OptionsPage(2);
    Confirm();
    StrumUp();
    StrumUp();
    EXPECT_FLOAT_EQ(gamma.GetBrightness(), 2.0f);
    Confirm();
    gamma.SetBrightness(1.0f);
}

TEST_F(MenuOptionsTest, SubtitlesSwitchOnAndOffAndTheChoiceIsKeptAndShown)
{
    // Loading also fixes the file that later choices are written to, here one inside the scratch
    // directory.
    const std::string file = (scratch / "config/settings.ini").string();
    CSettings::Instance().Load(file);
    MenuPage& page = LoadScript(4, "SetFontSize('Harrington', 26) AddButton('Effects', 110, 206, 'SOUND') "
                                   "AddButton('Subtitles', 110, 344, 'SUBTITLES') AddButton('Back', 110, 522, 'MAIN')");
    page.effect = MenuEffect::Idle;
    StrumDown();
    // Renders the page while CFont records what it prints, and returns the first text to the right
    // of the buttons at the height of the Subtitles row, or an empty string if there is none.
    // Recording is turned off before the local vector goes out of scope.
    const auto shownBesideTheButton = [&] {
        std::vector<PrintedText> printed;
        CFont::RecordPrints(&printed);
        g_currentPage = 4;
        SetPixelProjection(800, 600);
        menu.Render();
        CFont::RecordPrints(nullptr);
        for (const PrintedText& text : printed)
            if (text.left >= 340 && text.top < 344 && text.bottom > 330)
                return text.text;
        return std::string();
    };
    // The file is read afresh on every call, so each check sees what the last Confirm wrote.
    const auto stored = [&file] {
        std::ifstream in(file);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    EXPECT_FALSE(CSettings::Instance().Values().subtitles) << "off unless the player turns them on";
    EXPECT_EQ(shownBesideTheButton(), "Off");
    // The sequence ends with on, which is not the default, so that the reload below can tell a
    // stored choice from a fallback.
    for (const bool on : {true, false, true}) {
        ASSERT_TRUE(Confirm());
        EXPECT_EQ(CSettings::Instance().Values().subtitles, on);
        EXPECT_EQ(shownBesideTheButton(), on ? "On" : "Off");
        EXPECT_NE(stored().find(on ? "subtitles = on" : "subtitles = off"), std::string::npos) << stored();
        EXPECT_EQ(g_currentPage, 4) << "the page stays";
        EXPECT_EQ(page.SelectedIndex(), 1) << "and so does the selection";
    }
    CSettings::Instance().Load(file);
    EXPECT_TRUE(CSettings::Instance().Values().subtitles) << "the choice comes back on the next start";
}

// Back, index 3, targets MAIN. Unlike the settings above it, it fades the page out with page 3
// pending, and 1.1 seconds cover the one-second fade.
TEST_F(MenuOptionsTest, LeavingTheOptionsFadesThePageOut)
{
    MenuPage& page = OptionsPage(3);
    Confirm();
    EXPECT_EQ(page.effect, MenuEffect::FadingOut);
    EXPECT_EQ(g_pendingPage, 3);
    RunFor(1.1f);
    EXPECT_EQ(g_currentPage, 3);
}

} // namespace
