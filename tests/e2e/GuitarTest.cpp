// The menus played with a guitar controller: an SDL virtual joystick with the guitar's USB ids,
// attached before the game starts, so the game picks the guitar mapping.
#include "e2e/GameSession.h"
#include "e2e/Steps.h"
#include "input/Guitar.h"
#include "input/GuitarIds.h"
#include "input/InputRig.h"
#include "media/SoundManager.h"
#include "platform/InputDevices.h"
#include "ui/MenuPages.h"
#include "ui/MenuSystem.h"

#include <gtest/gtest.h>

namespace {

constexpr int kGreenButton = 0; // also the guitar's Confirm

TEST(Guitar, TheMenusFollowTheStrumBarAndTheGreenButton)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    testsupport::VirtualJoystickSpec spec;
    spec.name = "USB guitar";
    spec.vendorId = kGuitarVendorId;
    spec.productId = kGuitarProductId;
    testsupport::VirtualJoystick guitar(spec);
    // The tilt axes at rest: neither tilted up nor to a side.
    guitar.Axis(2, testsupport::RawForUnsignedAxis(32768));
    guitar.Axis(4, testsupport::RawForUnsignedAxis(32768));

    GameSession session;
    ASSERT_TRUE(session.Opened());
    ASSERT_EQ(CGuitar::Instance().Mode(), kInputGuitar);
    // The game reads its sticks only while its window has the focus, which a window of the
    // offscreen driver never gets.
    platform::SetJoystickBackgroundInput(true);
    const auto hold = [&](auto press, auto release) {
        press();
        session.Frame();
        session.Frame();
        release();
        session.Frame();
        session.Frame();
    };
    const auto strum = [&](uint8_t direction) {
        hold([&] { guitar.Hat(0, direction); }, [&] { guitar.Hat(0, SDL_HAT_CENTERED); });
    };
    const auto green = [&] {
        hold([&] { guitar.Button(kGreenButton, true); }, [&] { guitar.Button(kGreenButton, false); });
    };

    ASSERT_TRUE(steps::ToMainMenu(session));
    for (int i = 0; i < 3; ++i)
        strum(SDL_HAT_DOWN); // New Quest, Continue Quest, Free Play, Options
    MenuPage* menu = CMenuSystem::Instance().Page(3);
    ASSERT_EQ(menu->buttons[static_cast<size_t>(menu->SelectedIndex())].label, "Options");
    green();
    ASSERT_TRUE(session.WaitForMenu(4)) << steps::Where();

    const float effects = CSoundManager::Instance().GetEffectsVolume();
    green(); // "Effects Volume": the strum bar now sets it
    strum(SDL_HAT_UP);
    strum(SDL_HAT_UP);
    EXPECT_NEAR(CSoundManager::Instance().GetEffectsVolume(), effects + 2 * 0.05f, 1e-4);
    EXPECT_EQ(g_currentPage, 4);
}

} // namespace
