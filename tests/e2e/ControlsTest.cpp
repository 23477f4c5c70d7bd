// The Controls page played with a guitar the game has never seen: an SDL virtual joystick
// plugged in while the menus run, whose strum bar is a hat, whose frets sit on buttons of
// their own and whose tilt and whammy axes rest at one end of their travel. It is set up from
// the guitar alone, saved, and plays the menus at once; a second run starts with the saved
// settings and picks the profile up by the device's GUID and name.
#include "app/ControllerSettings.h"
#include "app/Settings.h"
#include "e2e/GameSession.h"
#include "e2e/Steps.h"
#include "input/Guitar.h"
#include "input/InputRig.h"
#include "input/QRT_DirectInput.h"
#include "platform/InputDevices.h"
#include "ui/MenuPages.h"
#include "ui/MenuSystem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace {

using testsupport::VirtualJoystick;
using testsupport::VirtualJoystickSpec;
using B = ControlBinding;

const VirtualJoystickSpec kNewGuitar{"Axe Hero Wireless Guitar", 0x1bad, 0x3f10, 6, 12, 1};
constexpr int kWhammyAxis = 2; // Z, resting at its low end
constexpr int kTiltAxis = 5;   // Rz, resting at its low end
constexpr int16_t kAxisLow = -32768;
constexpr int16_t kAxisHigh = 32767;

// What the player does on the guitar for each action in the page's order, and what the page
// must learn from it.
struct Gesture {
    std::function<void(VirtualJoystick&, bool pushed)> move;
    ControlBinding learnt;
};
std::function<void(VirtualJoystick&, bool)> Button(int button)
{
    return [button](VirtualJoystick& guitar, bool pushed) { guitar.Button(button, pushed); };
}
std::function<void(VirtualJoystick&, bool)> Hat(uint8_t direction)
{
    return [direction](VirtualJoystick& guitar, bool pushed) { guitar.Hat(0, pushed ? direction : SDL_HAT_CENTERED); };
}
std::function<void(VirtualJoystick&, bool)> Axis(int axis)
{
    return [axis](VirtualJoystick& guitar, bool pushed) { guitar.Axis(axis, pushed ? kAxisHigh : kAxisLow); };
}

const Gesture kGestures[kActionCount] = {
    {Button(0), B::Button(0)},                       // green
    {Button(1), B::Button(1)},                       // red
    {Button(3), B::Button(3)},                       // yellow
    {Button(2), B::Button(2)},                       // blue
    {Button(4), B::Button(4)},                       // orange
    {Hat(SDL_HAT_UP), B::Hat(0, 0)},                 // strum up
    {Hat(SDL_HAT_DOWN), B::Hat(0, 18000)},           // strum down
    {Button(7), B::Button(7)},                       // start
    {Button(6), B::Button(6)},                       // select / back
    {Axis(kTiltAxis), B::Axis(5, false, 32767, 0)},  // healing: the tilt
    {Button(8), B::Button(8)},                       // damage
    {Button(9), B::Button(9)},                       // attack
    {Button(10), B::Button(10)},                     // defence
    {Axis(kWhammyAxis), B::Axis(2, false, 32767, 0)}, // whammy
    {Axis(kTiltAxis), B::Axis(5, false, 32767, 0)},  // tilt
};

std::string SettingsText(const GameSession& session)
{
    std::ostringstream text;
    text << std::ifstream(session.ConfigHome() / "bardwyn" / "settings.ini").rdbuf();
    return text.str();
}

void RestAxes(VirtualJoystick& guitar)
{
    guitar.Axis(kWhammyAxis, kAxisLow);
    guitar.Axis(kTiltAxis, kAxisLow);
}

// Pushes, holds two frames, lets go, and lets two frames pass.
void Move(GameSession& session, VirtualJoystick& guitar, const std::function<void(VirtualJoystick&, bool)>& move)
{
    move(guitar, true);
    session.Frame();
    session.Frame();
    move(guitar, false);
    session.Frame();
    session.Frame();
}

const CControlsPage& Page() { return CMenuSystem::Instance().Controls(); }

TEST(Controls, ANewGuitarIsSetUpFromTheGuitarAloneAndPlaysAtOnce)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    GameSession session;
    ASSERT_TRUE(session.Opened());
    ASSERT_TRUE(steps::ToMainMenu(session));
    ASSERT_TRUE(steps::ToOptions(session));

    // Plugged in on the options page: the game opens it and plays it with the plain joystick's profile.
    VirtualJoystick guitar(kNewGuitar);
    RestAxes(guitar);
    platform::SetJoystickBackgroundInput(true); // an offscreen window never has the focus
    session.Frame();
    session.Frame();
    ASSERT_EQ(CQRT_DirectInput::Instance().JoystickCount(), 1);
    EXPECT_EQ(CGuitar::Instance().PlayingJoystick(), 0);
    EXPECT_EQ(CGuitar::Instance().JoystickProfile(0), BuiltInProfile(kInputJoystick));
    const std::string guid = CQRT_DirectInput::Instance().JoystickGuid(0);

    ASSERT_TRUE(steps::Choose(session, "Controls"));
    ASSERT_EQ(Page().CurrentStage(), CControlsPage::Stage::Devices);
    Move(session, guitar, Button(0)); // a button on the guitar picks it
    ASSERT_EQ(Page().CurrentStage(), CControlsPage::Stage::Learning);
    EXPECT_EQ(Page().Device(), 0);

    for (int action = 0; action < kActionCount; ++action) {
        ASSERT_EQ(Page().CurrentStage(), CControlsPage::Stage::Learning);
        ASSERT_EQ(Page().LearningAction(), Action(action));
        Move(session, guitar, kGestures[action].move);
        EXPECT_EQ(Page().Profile()[Action(action)], kGestures[action].learnt) << ActionKey(Action(action));
    }
    ASSERT_EQ(Page().CurrentStage(), CControlsPage::Stage::Test) << "the test screen comes before saving";
    Move(session, guitar, Button(7)); // Start ends the test
    ASSERT_EQ(Page().CurrentStage(), CControlsPage::Stage::Review);
    ASSERT_EQ(Page().ReviewRow(), CControlsPage::kSave);
    Move(session, guitar, Button(0)); // green on "Save"
    ASSERT_EQ(Page().CurrentStage(), CControlsPage::Stage::Devices) << Page().Notice();

    const std::string text = SettingsText(session);
    EXPECT_NE(text.find("[controller " + guid + "]\nname = " + kNewGuitar.name + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("strum_down = hat 0 down\n"), std::string::npos) << text;
    EXPECT_NE(text.find("cast_healing = axis 5 >= 32767 rest 0\n"), std::string::npos) << text;
    const ControllerProfile& playing = CGuitar::Instance().JoystickProfile(0);
    for (int action = 0; action < kActionCount; ++action)
        EXPECT_EQ(playing[Action(action)], kGestures[action].learnt) << ActionKey(Action(action));

    // The guitar now moves the pages with its hat and confirms with its green button.
    Move(session, guitar, Button(6)); // Back: the devices list closes
    ASSERT_FALSE(Page().Active());
    MenuPage* options = CMenuSystem::Instance().Page(4);
    const int before = options->SelectedIndex();
    Move(session, guitar, Hat(SDL_HAT_DOWN));
    EXPECT_EQ(options->SelectedIndex(), (before + 1) % int(options->buttons.size()));
    // A tilt casts healing once, on its own latch.
    guitar.Axis(kTiltAxis, kAxisHigh);
    CQRT_DirectInput::Instance().ReadAll();
    EXPECT_TRUE(CGuitar::Instance().CastHealing());
    EXPECT_FALSE(CGuitar::Instance().CastHealing());
    guitar.Axis(kTiltAxis, kAxisLow);
}

// The second run of the player above: the settings file holds the profile, the guitar is
// plugged in before the game starts, and it plays the menus from the first page.
TEST(Controls, ASavedProfileIsPickedUpByTheDevicesGuidAtTheNextStart)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    VirtualJoystick guitar(kNewGuitar);
    RestAxes(guitar);
    char guid[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(0), guid, sizeof guid);
    std::string settings = std::string("[controller ") + guid + "]\nname = " + kNewGuitar.name + "\ncasts = latched\n";
    for (int action = 0; action < kActionCount; ++action)
        settings += std::string(ActionKey(Action(action))) + " = " + FormatBinding(kGestures[action].learnt) + "\n";

    GameSession session(GameSession::WindowedOptions(), settings);
    ASSERT_TRUE(session.Opened());
    platform::SetJoystickBackgroundInput(true);
    const ControllerProfile& playing = CGuitar::Instance().JoystickProfile(0);
    for (int action = 0; action < kActionCount; ++action)
        EXPECT_EQ(playing[Action(action)], kGestures[action].learnt) << ActionKey(Action(action));

    // Splash pages, main menu, Options: with the guitar's own buttons and hat only.
    ASSERT_TRUE(session.RunUntil([] { return GameSession::MenuAt(0); }, 10.0)) << steps::Where();
    for (int page : {1, 3}) {
        Move(session, guitar, Button(0));
        ASSERT_TRUE(session.WaitForMenu(page)) << steps::Where();
    }
    for (int i = 0; i < 3; ++i)
        Move(session, guitar, Hat(SDL_HAT_DOWN)); // New Quest, Continue Quest, Free Play, Options
    Move(session, guitar, Button(0));
    EXPECT_TRUE(session.WaitForMenu(4)) << steps::Where();
}

} // namespace
