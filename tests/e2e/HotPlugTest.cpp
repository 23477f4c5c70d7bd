// Controllers plugged in and out while a song plays: the guitar unplugged pauses the song with
// a word on the pause overlay, the song waits while the keyboard could play on, the guitar
// plugged in again is told on the overlay and resumes the song; a new device is opened.
#include "e2e/GameSession.h"
#include "e2e/Steps.h"
#include "game/Game.h"
#include "input/Guitar.h"
#include "input/GuitarIds.h"
#include "input/InputRig.h"
#include "input/QRT_DirectInput.h"
#include "platform/InputDevices.h"

#include <gtest/gtest.h>

namespace {

using testsupport::VirtualJoystick;
using testsupport::VirtualJoystickSpec;

constexpr int kGreenButton = 0; // the guitar's green fret, also Confirm

void Press(GameSession& session, VirtualJoystick& guitar, int button)
{
    guitar.Button(button, true);
    session.Frame();
    session.Frame();
    guitar.Button(button, false);
    session.Frame();
    session.Frame();
}

TEST(HotPlug, TheGuitarUnpluggedInASongPausesItUntilItIsBackAndResumed)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    VirtualJoystick guitar(VirtualJoystickSpec{"USB guitar", kGuitarVendorId, kGuitarProductId});
    guitar.Axis(2, testsupport::RawForUnsignedAxis(32768)); // the tilts at rest
    guitar.Axis(4, testsupport::RawForUnsignedAxis(32768));
    AppOptions options = GameSession::WindowedOptions();
    options.playLevel = 3;
    GameSession session(options);
    ASSERT_TRUE(session.Opened());
    platform::SetJoystickBackgroundInput(true); // an offscreen window never has the focus
    ASSERT_EQ(CGuitar::Instance().Mode(), kInputGuitar);
    CGame& game = TheGame();
    ASSERT_TRUE(session.RunUntil([&] { return game.noteTrack.Clock() > 2.0f; }, 10.0));
    ASSERT_FALSE(game.noteTrack.IsPaused());

    guitar.Detach();
    session.Frame();
    ASSERT_TRUE(game.noteTrack.IsPaused());
    EXPECT_EQ(game.song.controllerNotice, "The controller was unplugged. Plug it in again to play on.");
    const float pausedAt = game.noteTrack.Clock();
    for (int i = 0; i < 20; ++i)
        session.Frame();
    EXPECT_TRUE(game.noteTrack.IsPaused());
    EXPECT_FLOAT_EQ(game.noteTrack.Clock(), pausedAt);

    guitar.Attach();
    session.Frame();
    session.Frame();
    EXPECT_EQ(game.song.controllerNotice, "The controller is back. Resume when you are ready.");
    EXPECT_TRUE(game.noteTrack.IsPaused()) << "the player resumes it";
    Press(session, guitar, kGreenButton); // "Resume", chosen on the guitar
    EXPECT_FALSE(game.noteTrack.IsPaused());
    EXPECT_TRUE(game.song.controllerNotice.empty());
    ASSERT_TRUE(session.RunUntil([&] { return game.noteTrack.Clock() > pausedAt + 1.0f; }, 5.0)) << "the song plays on";

    // Another device plugged in during the song is opened beside it; it does not pause anything.
    VirtualJoystick pad(VirtualJoystickSpec{"Generic USB Joystick"});
    session.Frame();
    session.Frame();
    EXPECT_EQ(CQRT_DirectInput::Instance().JoystickCount(), 2);
    EXPECT_FALSE(game.noteTrack.IsPaused());
    pad.Detach(); // a device that does not play goes without a pause
    session.Frame();
    EXPECT_FALSE(game.noteTrack.IsPaused());
    EXPECT_EQ(CGuitar::Instance().PlayingJoystick(), 0);
}

} // namespace
