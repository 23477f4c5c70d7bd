// The same scripted play at 30, 60, 144 and 500 frames a second on the test clock: every
// fret change and strum is judged at its own moment, so verdicts and figures do not depend
// on the frame rate.
#include "ScriptedPlay.h"

namespace {

using namespace notetracktest;

class FrameRateTest : public ScriptedPlayTest {};

TEST_F(FrameRateTest, TheSameScriptedPlayGivesTheSameVerdictsAndFiguresAtEveryFrameRate)
{
    const std::vector<ChartNote> notes = {
        {0, 200.0f, 0, 0},                      // struck on time
        {1, 500.0f, 0, 0},                      // 106 ms late: just inside the window
        {2, 800.0f, 0, 0},                      // 107.5 ms early: outside, a strum miss, then missed
        {3, 1100.0f, 0, 0},                     // 106 ms early: just inside
        {4, 1400.0f, 0, 0},                     // 107.5 ms late: outside
        {0, 1800.0f, 0, 0}, {2, 1800.0f, 0, 0}, // a chord fretted early, strummed 10 ms late
        {1, 2200.0f, 0, 0}, {2, 2300.0f, 0, 1}, // a strum, then a hammer-on fretted on time
        {0, 2700.0f, 50.0f, 0},                 // a half-second hold let go after 0.3 s
        {3, 3400.0f, 0, 0},                     // a flick: fret, strum and release within 7 ms
        {4, 4000.0f, 0, 0},                     // left alone
    };
    const std::vector<ScriptedKey> script = {
        {200.0f, -0.05, SDL_SCANCODE_A, true},  {200.0f, 0.0, kUp, true},      {200.0f, 0.03, kUp, false},
        {200.0f, 0.06, SDL_SCANCODE_A, false},  {500.0f, -0.05, SDL_SCANCODE_S, true},
        {500.0f, 0.106, kUp, true},             {500.0f, 0.13, kUp, false},    {500.0f, 0.15, SDL_SCANCODE_S, false},
        {800.0f, -0.12, SDL_SCANCODE_D, true},   {800.0f, -0.1075, kUp, true},  {800.0f, -0.08, kUp, false},
        {800.0f, 0.0, SDL_SCANCODE_D, false},   {1100.0f, -0.2, SDL_SCANCODE_F, true},
        {1100.0f, -0.106, kUp, true},           {1100.0f, -0.08, kUp, false},  {1100.0f, 0.0, SDL_SCANCODE_F, false},
        {1400.0f, -0.05, SDL_SCANCODE_G, true}, {1400.0f, 0.1075, kUp, true},  {1400.0f, 0.13, kUp, false},
        {1400.0f, 0.15, SDL_SCANCODE_G, false}, {1800.0f, -0.05, SDL_SCANCODE_A, true},
        {1800.0f, -0.04, SDL_SCANCODE_D, true}, {1800.0f, 0.01, kUp, true},    {1800.0f, 0.04, kUp, false},
        {1800.0f, 0.08, SDL_SCANCODE_A, false}, {1800.0f, 0.08, SDL_SCANCODE_D, false},
        {2200.0f, -0.05, SDL_SCANCODE_S, true}, {2200.0f, 0.0, kUp, true},     {2200.0f, 0.03, kUp, false},
        {2300.0f, 0.0, SDL_SCANCODE_D, true},   {2300.0f, 0.05, SDL_SCANCODE_S, false},
        {2300.0f, 0.06, SDL_SCANCODE_D, false}, {2700.0f, -0.05, SDL_SCANCODE_A, true},
        {2700.0f, 0.0, kUp, true},              {2700.0f, 0.03, kUp, false},   {2700.0f, 0.3, SDL_SCANCODE_A, false},
        {3400.0f, -0.004, SDL_SCANCODE_F, true}, {3400.0f, 0.0, kUp, true},    {3400.0f, 0.003, kUp, false},
        {3400.0f, 0.006, SDL_SCANCODE_F, false},
    };
    const Outcome at60 = Play(notes, script, 60.0);
    // Hits: 200, 500, 1100, both of the chord, 2200, the hammer-on, the hold's note, the flick.
    EXPECT_EQ(at60.hit, 9) << at60;
    EXPECT_EQ(at60.missed, 3) << at60;
    EXPECT_EQ(at60.hit + at60.missed, track->TotalNotes());
    // The hold: 0.3 s at multiplier 1 is 18 points on top of nine hits of 50.
    EXPECT_EQ(at60.score, 9 * 50 + 18) << at60;
    for (const double fps : {30.0, 144.0, 500.0})
        EXPECT_EQ(Play(notes, script, fps), at60) << fps << " frames a second";
}

TEST_F(FrameRateTest, ATailHeldPastItsEndEarnsItsLengthAtEveryFrameRate)
{
    // A half-second tail ends 0.05 s past its length below the button: struck 10 ms early it
    // is held 0.56 s, 33.6 points at multiplier 1, so 33 on top of the hit's 50, however late
    // the frame that takes the tail off.
    const std::vector<ChartNote> notes = {{0, 300.0f, 50.0f, 0}};
    const std::vector<ScriptedKey> script = {{300.0f, -0.02, SDL_SCANCODE_A, true}, {300.0f, -0.01, kUp, true},
                                             {300.0f, 0.02, kUp, false}, {300.0f, 1.0, SDL_SCANCODE_A, false}};
    for (const double fps : {30.0, 60.0, 144.0, 500.0, 7.0})
        EXPECT_EQ(Play(notes, script, fps).score, 50 + 33) << fps << " frames a second";
}

TEST_F(FrameRateTest, AtEveryPracticeSpeedTheWindowIsTheSameStretchOfTheSong)
{
    // Strums at 100 ms (inside) and 110 ms (outside) of song time either side of their notes:
    // played slower, the song's time, the clock and the judging all stretch together.
    const std::vector<ChartNote> notes = {{0, 300.0f, 0, 0}, {1, 900.0f, 0, 0}, {2, 1500.0f, 0, 0}, {3, 2100.0f, 0, 0}};
    std::vector<ScriptedKey> script;
    const double offsets[] = {-0.100, 0.100, -0.110, 0.110};
    const SDL_Scancode frets[] = {SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_D, SDL_SCANCODE_F};
    for (size_t i = 0; i < notes.size(); ++i) {
        script.push_back({notes[i].timeMs, offsets[i] - 0.02, frets[i], true});
        script.push_back({notes[i].timeMs, offsets[i], kUp, true});
        script.push_back({notes[i].timeMs, offsets[i] + 0.01, kUp, false});
        script.push_back({notes[i].timeMs, offsets[i] + 0.03, frets[i], false});
    }
    for (const double speed : {1.0, 0.75, 0.5}) {
        playSpeed = speed;
        const Outcome outcome = Play(notes, script, 60.0);
        EXPECT_EQ(outcome.hit, 2) << speed;
        EXPECT_EQ(outcome.missed, 2) << speed;
    }
    playSpeed = 1.0;
}

TEST_F(FrameRateTest, AFrameOfAQuarterSecondLetsNoStrumPassItsNote)
{
    // At 4 frames a second a note moves three times its window in a frame: judged at its
    // moment, the strum still hits, and the note that follows is still missed.
    const std::vector<ChartNote> notes = {{0, 300.0f, 0, 0}, {1, 600.0f, 0, 0}};
    const std::vector<ScriptedKey> script = {{300.0f, -0.02, SDL_SCANCODE_A, true}, {300.0f, 0.05, kUp, true},
                                             {300.0f, 0.07, kUp, false}, {300.0f, 0.09, SDL_SCANCODE_A, false}};
    for (const double fps : {4.0, 9.0, 60.0}) {
        const Outcome outcome = Play(notes, script, fps);
        EXPECT_EQ(outcome.hit, 1) << fps;
        EXPECT_EQ(outcome.missed, 1) << fps;
    }
}

} // namespace
