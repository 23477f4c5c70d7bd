// The calibration pages from the options page, played on the test clock in frames of 10 ms:
// strums on the clicks a known time late come back as the audio offset, kept into the
// settings file; a discarded video calibration writes nothing.
#include "app/Settings.h"
#include "e2e/GameSession.h"
#include "e2e/Steps.h"
#include "rhythm/Calibration.h"
#include "ui/MenuSystem.h"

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

// Strums (Down taps) at every click plus lateMs, counted from the frame the page began.
void StrumOnTheClicks(GameSession& session, int64_t begun, int lateMs)
{
    const int framesPerClick = static_cast<int>(CCalibrationSession::kClickPeriodSeconds / kFrame + 0.5);
    const int leadIn = static_cast<int>(CCalibrationSession::kLeadInSeconds / kFrame + 0.5);
    for (int click = 0; click < CCalibrationSession::kClickCount; ++click)
        session.Journal().Tap(begun + leadIn + click * framesPerClick + lateMs / 10, DIK_DOWN, 2);
}

TEST(Calibration, AudioFromTheOptionsPageKeepsItsOffsetAndVideoCanBeDiscarded)
{
    GameSession session;
    ASSERT_TRUE(session.Opened());
    ASSERT_TRUE(steps::ToMainMenu(session));
    ASSERT_TRUE(steps::ChooseOn(session, 3, "Options"));
    ASSERT_TRUE(session.WaitForMenu(4)) << steps::Where();
    CMenuSystem& menu = CMenuSystem::Instance();

    ASSERT_TRUE(steps::Choose(session, "Calibrate Audio"));
    ASSERT_TRUE(menu.Calibrating());
    StrumOnTheClicks(session, session.FrameNumber() - 2, 80);
    const double measuring = CCalibrationSession::kLeadInSeconds +
                             CCalibrationSession::kClickCount * CCalibrationSession::kClickPeriodSeconds + 1.0;
    for (int i = 0; i < static_cast<int>(measuring / kFrame); ++i)
        session.Frame(kFrame);
    ASSERT_TRUE(menu.Calibrating()) << "the result waits for the player's choice";
    session.Tap(DIK_A); // Keep
    ASSERT_FALSE(menu.Calibrating());
    const int kept = CSettings::Instance().Values().audioOffsetMs;
    EXPECT_NEAR(kept, 80, 45) << "within the few frames between the page's start and the journal's";
    EXPECT_NE(SettingsText(session).find("audio_offset_ms = " + std::to_string(kept) + "\n"), std::string::npos)
        << SettingsText(session);
    EXPECT_TRUE(GameSession::MenuAt(4)) << "back on the options page";

    ASSERT_TRUE(steps::Choose(session, "Calibrate Video"));
    ASSERT_TRUE(menu.Calibrating());
    StrumOnTheClicks(session, session.FrameNumber() - 2, 120);
    for (int i = 0; i < static_cast<int>(measuring / kFrame); ++i)
        session.Frame(kFrame);
    session.Tap(DIK_DOWN); // from Keep to Discard
    session.Tap(DIK_A);
    ASSERT_FALSE(menu.Calibrating());
    EXPECT_EQ(CSettings::Instance().Values().videoOffsetMs, 0);
    EXPECT_EQ(SettingsText(session).find("video_offset_ms"), std::string::npos) << SettingsText(session);

    // Back leaves a calibration at once.
    ASSERT_TRUE(steps::Choose(session, "Calibrate Audio"));
    session.Tap(DIK_S);
    EXPECT_FALSE(menu.Calibrating());
    EXPECT_EQ(CSettings::Instance().Values().audioOffsetMs, kept);
}

} // namespace
