// Calibration from scripted strums: a key journal whose frames are milliseconds of the test
// clock strums at each click plus a known offset (with the jitter of a real hand and a few
// stray strums); the session must give the offset back.
#include "app/InputJournal.h"
#include "rhythm/Calibration.h"
#include "ui/CalibrationPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// A journal of strums (Down taps) at every click plus offsetMs, frame = millisecond after
// the session's start, with a deterministic jitter of up to +-jitterMs and the given stray
// strums between clicks.
std::string StrumJournal(int offsetMs, int jitterMs, const std::vector<int>& strayMs)
{
    const int jitter[] = {0, 3, -2, 5, -4, 1, -5, 2, -1, 4};
    std::vector<int> strums = strayMs;
    for (int click = 0; click < CCalibrationSession::kClickCount; ++click) {
        const int clickMs = static_cast<int>(std::lround(
            1000.0 * (CCalibrationSession::kLeadInSeconds + click * CCalibrationSession::kClickPeriodSeconds)));
        strums.push_back(clickMs + offsetMs + jitter[click % 10] * jitterMs / 5);
    }
    std::sort(strums.begin(), strums.end()); // a journal is read in the order of its lines
    std::string text = "# strums of a calibration run, one frame a millisecond\n";
    for (int at : strums)
        text += std::to_string(at) + " Down\n";
    return text;
}

// Runs a session on a clock of one millisecond a frame, strumming where the journal presses.
CalibrationResult RunSession(const std::string& journalText)
{
    std::string error;
    const auto journal = CInputJournal::Parse(journalText, error);
    EXPECT_TRUE(journal) << error;
    CCalibrationSession session;
    const double start = 100.0;
    session.Start(start);
    int clicks = 0;
    size_t next = 0;
    for (int64_t frame = 0; !session.Finished(start + frame * 0.001); ++frame) {
        const double now = start + frame * 0.001;
        clicks += session.TakeDueClicks(now);
        for (; next < journal->Entries().size() && journal->Entries()[next].frame <= frame; ++next)
            if (journal->Entries()[next].down)
                session.Strum(now);
        if (frame > 60000)
            ADD_FAILURE() << "the session does not end";
    }
    EXPECT_EQ(clicks, CCalibrationSession::kClickCount);
    return session.Result();
}

TEST(Calibration, ScriptedStrumsGiveTheirOffsetBackWithinTwoMilliseconds)
{
    struct Case {
        int offsetMs;
        int jitterMs;
        std::vector<int> strays;
    };
    const Case cases[] = {
        {0, 0, {}}, {40, 0, {}}, {120, 0, {}},
        {0, 5, {1700, 3400}}, {40, 5, {2300, 2310, 6000}}, {120, 5, {4100}},
        {-30, 5, {}},
    };
    for (const Case& c : cases) {
        const CalibrationResult result = RunSession(StrumJournal(c.offsetMs, c.jitterMs, c.strays));
        const std::string name = std::to_string(c.offsetMs) + " ms, jitter " + std::to_string(c.jitterMs);
        ASSERT_TRUE(result.valid) << name;
        EXPECT_NEAR(result.offsetMs, c.offsetMs, 2.0) << name;
        EXPECT_LE(result.spreadMs, c.jitterMs + 1.0) << name;
        EXPECT_EQ(result.used + result.dropped, CCalibrationSession::kClickCount + static_cast<int>(c.strays.size()))
            << name;
        EXPECT_GE(result.dropped, static_cast<int>(c.strays.size())) << name << ": stray strums are left out";
    }
}

TEST(Calibration, OnSlowFramesStrumsCountFromTheClicksAsGiven)
{
    // A loaded machine draws a frame every 37 or 61 ms: each click sounds (or flashes) at the
    // first frame after its time, and the player's strum, at its own key-event moment, follows
    // what he was given.
    for (const double frame : {0.037, 0.061})
        for (const int offsetMs : {0, 40, 120}) {
            CCalibrationSession session;
            const double start = 50.0;
            session.Start(start);
            std::vector<double> strumsDue;
            for (double now = start;; now += frame) {
                while (!strumsDue.empty() && strumsDue.front() <= now) {
                    session.Strum(strumsDue.front());
                    strumsDue.erase(strumsDue.begin());
                }
                if (session.TakeDueClicks(now) > 0)
                    strumsDue.push_back(now + offsetMs * 0.001);
                if (session.Finished(now))
                    break;
            }
            const CalibrationResult& result = session.Result();
            ASSERT_TRUE(result.valid) << frame << " s frames, " << offsetMs << " ms";
            EXPECT_NEAR(result.offsetMs, offsetMs, 2.0) << frame << " s frames";
            EXPECT_LE(result.spreadMs, 2.0) << frame << " s frames, " << offsetMs << " ms";
        }
}

TEST(Calibration, TooFewStrumsNearTheClicksGiveNoResult)
{
    // Five strums on the clicks, the rest far between them.
    std::string text;
    for (int i = 0; i < 5; ++i)
        text += std::to_string(1000 + i * 500) + " Down\n";
    for (int i = 0; i < 10; ++i)
        text += std::to_string(5250 + i * 500) + " Down\n";
    const CalibrationResult result = RunSession(text);
    EXPECT_FALSE(result.valid);
    EXPECT_FALSE(MeasureOffset({1.0, 1.5}, {}, 0.5).valid) << "no strums at all";
}

TEST(Calibration, TheVideoOffsetIsWhatTheFlashesAddToTheAudioOffset)
{
    CalibrationResult measured;
    measured.valid = true;
    measured.offsetMs = 74.6;
    EXPECT_EQ(CCalibrationPage::OffsetToKeep(CCalibrationPage::Kind::Audio, measured, 30), 75);
    EXPECT_EQ(CCalibrationPage::OffsetToKeep(CCalibrationPage::Kind::Video, measured, 30), 45);
    measured.offsetMs = 20.0;
    EXPECT_EQ(CCalibrationPage::OffsetToKeep(CCalibrationPage::Kind::Video, measured, 50), -30);
}

} // namespace
