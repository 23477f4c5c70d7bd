// The calibration pages from the options page, played on the test clock in frames of 10 ms:
// strums on the clicks a known time late come back as the audio offset, kept into the
// settings file; a discarded video calibration writes nothing.
#include "app/Settings.h"
#include "e2e/GameSession.h"
#include "e2e/Steps.h"
#include "rhythm/Calibration.h"
#include "rhythm/TimingOffsets.h"
#include "ui/MenuSystem.h"
#include "ui/MenuSystemInternal.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

constexpr double kFrame = 0.01;

std::string SettingsText(const GameSession& session)
{
    std::ostringstream text;
    text << std::ifstream(session.ConfigHome() / "bardwyn" / "settings.ini").rdbuf();
    return text.str();
}

// Runs the measurement in frames of 10 ms, strumming (a Down tap) lateMs after each click.
void StrumOnTheClicks(GameSession& session, int lateMs)
{
    const CCalibrationPage& page = CMenuSystem::Instance().Calibration();
    double strumAt = -1.0;
    for (int frame = 0; frame < 2000 && (page.NextClickAt() >= 0.0 || strumAt >= 0.0); ++frame) {
        const double now = menu::ClockSeconds();
        if (strumAt < 0.0 && page.NextClickAt() >= 0.0)
            strumAt = page.NextClickAt() + lateMs * 0.001;
        if (strumAt >= 0.0 && now + kFrame >= strumAt) { // pressed in the next frame, at strumAt
            session.Journal().Tap(session.FrameNumber(), DIK_DOWN, 2);
            session.Frame(strumAt - now);
            strumAt = -1.0;
            continue;
        }
        session.Frame(kFrame);
    }
    for (int frame = 0; frame < 100; ++frame) // the last click's half period
        session.Frame(kFrame);
}

TEST(Calibration, AudioFromTheOptionsPageKeepsItsOffsetAndVideoCanBeDiscarded)
{
    GameSession session;
    ASSERT_TRUE(session.Opened());
    ASSERT_TRUE(steps::ToMainMenu(session));
    ASSERT_TRUE(steps::ToOptions(session));
    CMenuSystem& menu = CMenuSystem::Instance();

    ASSERT_TRUE(steps::Choose(session, "Calibrate Audio"));
    ASSERT_TRUE(menu.Calibrating());
    StrumOnTheClicks(session, 80);
    ASSERT_TRUE(menu.Calibrating()) << "the result waits for the player's choice";
    session.Tap(DIK_A); // Keep
    ASSERT_FALSE(menu.Calibrating());
    const int kept = CSettings::Instance().Values().audioOffsetMs;
    EXPECT_NEAR(kept, 80, 12);
    EXPECT_NE(SettingsText(session).find("audio_offset_ms = " + std::to_string(kept) + "\n"), std::string::npos)
        << SettingsText(session);
    EXPECT_EQ(SongTimingOffsets().audioMs, kept) << "songs from now on are judged with it, not only after a restart";
    EXPECT_TRUE(GameSession::MenuAt(4)) << "back on the options page";

    ASSERT_TRUE(steps::Choose(session, "Calibrate Video"));
    ASSERT_TRUE(menu.Calibrating());
    StrumOnTheClicks(session, 120);
    session.Tap(DIK_DOWN); // from Keep to Discard
    session.Tap(DIK_A);
    ASSERT_FALSE(menu.Calibrating());
    EXPECT_EQ(CSettings::Instance().Values().videoOffsetMs, 0);
    EXPECT_EQ(SongTimingOffsets().videoMs, 0.0);
    EXPECT_EQ(SettingsText(session).find("video_offset_ms"), std::string::npos) << SettingsText(session);

    // Back leaves a calibration at once.
    ASSERT_TRUE(steps::Choose(session, "Calibrate Audio"));
    session.Tap(DIK_S);
    EXPECT_FALSE(menu.Calibrating());
    EXPECT_EQ(CSettings::Instance().Values().audioOffsetMs, kept);
}

} // namespace
