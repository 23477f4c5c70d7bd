// One song judged with each controller layout gives what the keyboard gives with the same
// timing: the built-in guitar and joystick profiles and two learnt ones (a guitar whose strum
// bar is a hat and whose frets sit on other buttons, and a home-built one that strums up on a
// trigger axis resting at one end and down on a button), played on SDL virtual joysticks.
#include "NoteTrackFixture.h"
#include "ScriptedPlay.h"

#include "input/InputRig.h"

#include <functional>

namespace {

using namespace notetracktest;
using testsupport::VirtualJoystick;
using testsupport::VirtualJoystickSpec;
using B = ControlBinding;

// The keyboard's key of each action the script uses.
Action ActionOfKey(SDL_Scancode key)
{
    switch (key) {
    case SDL_SCANCODE_A: return Action::Green;
    case SDL_SCANCODE_S: return Action::Red;
    case SDL_SCANCODE_D: return Action::Yellow;
    case SDL_SCANCODE_F: return Action::Blue;
    case SDL_SCANCODE_G: return Action::Orange;
    case SDL_SCANCODE_UP: return Action::StrumUp;
    default: return Action::StrumDown;
    }
}

uint8_t HatOfPov(uint32_t pov)
{
    switch (pov) {
    case 0: return SDL_HAT_UP;
    case 9000: return SDL_HAT_RIGHT;
    case 18000: return SDL_HAT_DOWN;
    default: return SDL_HAT_LEFT;
    }
}

// Sets the device's control of binding pushed or at rest.
void Move(VirtualJoystick& device, const ControlBinding& binding, bool pushed)
{
    switch (binding.kind) {
    case B::Kind::Button: device.Button(binding.index, pushed); break;
    case B::Kind::Hat: device.Hat(binding.index, pushed ? HatOfPov(binding.pov) : uint8_t(SDL_HAT_CENTERED)); break;
    case B::Kind::Axis: {
        const bool stick = binding.index < 2; // X and Y read -1024..1024, centred
        const int16_t rest = stick ? int16_t(binding.rest * 32) : int16_t(binding.rest - 32768);
        device.Axis(binding.index, pushed ? (binding.below ? int16_t(-32768) : int16_t(32767)) : rest);
        break;
    }
    default: break;
    }
}

struct Layout {
    const char* what;
    VirtualJoystickSpec device;
    std::optional<ControllerProfile> learnt; // none: the device's built-in profile
};

ControllerProfile HatGuitar()
{
    ControllerProfile profile;
    const int frets[5] = {1, 2, 0, 3, 4};
    for (int lane = 0; lane < 5; ++lane)
        profile[kFretActions[lane]] = B::Button(frets[lane]);
    profile[Action::StrumUp] = B::Hat(0, 0);
    profile[Action::StrumDown] = B::Hat(0, 18000);
    return profile;
}

ControllerProfile HomeBuilt()
{
    ControllerProfile profile;
    for (int lane = 0; lane < 5; ++lane)
        profile[kFretActions[lane]] = B::Button(6 + lane);
    profile[Action::StrumUp] = B::Axis(5, false, 32767, 0);
    profile[Action::StrumDown] = B::Button(11);
    return profile;
}

class ProfilePlayTest : public NoteTrackTest {
protected:
    void TearDown() override
    {
        CGuitar::Instance().SetProfileSource(nullptr);
        NoteTrackTest::TearDown();
    }

    // Plays the chart at 60 frames a second; each input reaches the device at the end of the
    // frame it falls in, so a key and a joystick control are read at the same moment.
    Outcome Play(const std::vector<ChartNote>& notes, const std::vector<ScriptedKey>& script,
                 const std::function<void(SDL_Scancode, bool)>& press)
    {
        CPlayerStats::Instance() = CPlayerStats();
        Load(notes);
        const double dt = 1.0 / 60.0;
        const int64_t start = platform::PerformanceCounter();
        std::vector<bool> done(script.size(), false);
        for (int frame = 0; frame < 100000; ++frame) {
            const double end = (frame + 1) * dt;
            platform::AdvanceManualClock(double(start + std::llround(end * double(platform::PerformanceFrequency())) -
                                                platform::PerformanceCounter()) /
                                         double(platform::PerformanceFrequency()));
            for (std::size_t i = 0; i < script.size(); ++i)
                if (!done[i] && OnTime(script[i].chartMs) + script[i].offset <= end) {
                    press(script[i].key, script[i].down);
                    done[i] = true;
                }
            const bool playing = track->Update(float(dt));
            track->Judge();
            if (!playing)
                break;
        }
        return {stats.notesHit, stats.notesMissed, stats.streak, stats.multiplier, stats.morale, stats.score, stats.mana};
    }
};

TEST_F(ProfilePlayTest, EveryLayoutJudgesTheSongAsTheKeyboardDoes)
{
    const std::vector<ChartNote> notes = {
        {0, 200.0f, 0, 0},                      // on time
        {1, 500.0f, 0, 0},                      // 80 ms late, strummed down
        {2, 800.0f, 0, 0},                      // fretted wrong: a miss
        {0, 1100.0f, 0, 0}, {3, 1100.0f, 0, 0}, // a chord
        {1, 1500.0f, 0, 0}, {2, 1600.0f, 0, 1}, // a strum, then a hammer-on
        {4, 2000.0f, 40.0f, 0},                 // a hold let go early
        {2, 2600.0f, 0, 0},                     // left alone
    };
    const SDL_Scancode kDown = SDL_SCANCODE_DOWN;
    const std::vector<ScriptedKey> script = {
        {200.0f, -0.05, SDL_SCANCODE_A, true},  {200.0f, 0.0, kUp, true},      {200.0f, 0.04, kUp, false},
        {200.0f, 0.06, SDL_SCANCODE_A, false},  {500.0f, -0.05, SDL_SCANCODE_S, true},
        {500.0f, 0.08, kDown, true},            {500.0f, 0.12, kDown, false},  {500.0f, 0.15, SDL_SCANCODE_S, false},
        {800.0f, -0.05, SDL_SCANCODE_F, true},  {800.0f, 0.0, kUp, true},      {800.0f, 0.04, kUp, false},
        {800.0f, 0.06, SDL_SCANCODE_F, false},  {1100.0f, -0.06, SDL_SCANCODE_A, true},
        {1100.0f, -0.05, SDL_SCANCODE_F, true}, {1100.0f, 0.0, kUp, true},     {1100.0f, 0.04, kUp, false},
        {1100.0f, 0.08, SDL_SCANCODE_A, false}, {1100.0f, 0.08, SDL_SCANCODE_F, false},
        {1500.0f, -0.05, SDL_SCANCODE_S, true}, {1500.0f, 0.0, kDown, true},   {1500.0f, 0.04, kDown, false},
        {1600.0f, 0.0, SDL_SCANCODE_D, true},   {1600.0f, 0.05, SDL_SCANCODE_S, false},
        {1600.0f, 0.07, SDL_SCANCODE_D, false}, {2000.0f, -0.05, SDL_SCANCODE_G, true},
        {2000.0f, 0.0, kUp, true},              {2000.0f, 0.04, kUp, false},   {2000.0f, 0.2, SDL_SCANCODE_G, false},
    };
    const Outcome keyboard = Play(notes, script, [](SDL_Scancode key, bool down) { PushKey(key, down); });
    EXPECT_EQ(keyboard.hit, 7) << keyboard;
    EXPECT_EQ(keyboard.missed, 2) << keyboard;

    const Layout layouts[] = {
        {"the guitar's built-in profile", {"Controller (Guitar Hero X-plorer  )"}, std::nullopt},
        {"the plain joystick's built-in profile", {"Generic USB Joystick"}, std::nullopt},
        {"a learnt guitar with a hat strum bar", {"Hat Guitar", 0x12ba, 0x0100}, HatGuitar()},
        {"a learnt home-built guitar strumming on a trigger", {"Home-built Axe", 0x16c0, 0x05e1, 6, 12, 0}, HomeBuilt()},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.what);
        VirtualJoystick device(layout.device);
        device.Axis(2, 0); // the tilts and triggers at rest
        device.Axis(4, 0);
        device.Axis(5, -32768);
        CGuitar& guitar = CGuitar::Instance();
        guitar.SetProfileSource([&layout](const std::string&, const std::string& name) -> std::optional<ControllerProfile> {
            return name == layout.device.name ? layout.learnt : std::nullopt;
        });
        CQRT_DirectInput::Instance().ReadAll(); // opens the device, plugged in while the game runs
        guitar.ReloadProfiles();
        ASSERT_GE(guitar.PlayingJoystick(), 0);
        const ControllerProfile profile = guitar.ActiveProfile();
        const auto press = [&](SDL_Scancode key, bool down) { Move(device, profile[ActionOfKey(key)], down); };
        EXPECT_EQ(Play(notes, script, press), keyboard);
        device.Detach();
        ASSERT_TRUE(testsupport::RestartInput());
    }
}

} // namespace
