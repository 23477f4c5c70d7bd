// The board as the player chose it: a note speed that changes how far ahead the notes show but
// not when they are judged, and a mirrored board for left-handed play whose frets are read
// mirrored as well.
#include "ScriptedPlay.h"

#include "rhythm/NoteTrackInternal.h"

namespace {

using namespace notetracktest;

class BoardLayoutTest : public ScriptedPlayTest {};

TEST_F(BoardLayoutTest, NoteSpeedScalesTheWayDownAndTheNoteIsOnTimeAtItsMoment)
{
    for (const float speed : {0.5f, 1.0f, 2.0f, 4.0f}) {
        track->SetBoardLayout({speed, false});
        Load({{0, 3000.0f, 0, 0}});
        const double onTime = OnTime(3000.0f);
        int frames = 0;
        while (track->ActiveNotes().empty() && frames++ < 1000)
            Step(0.01f);
        ASSERT_FALSE(track->ActiveNotes().empty()) << speed;
        // It enters at the top of the board whatever the speed...
        const float entered = track->ActiveNotes().front()->y;
        EXPECT_LE(entered, 2.9f + 1e-4f) << speed;
        EXPECT_GT(entered, 2.9f - 3.0f * speed * 0.01f - 1e-4f) << speed;
        // ... half a second before its moment it is speed times as far up as on the designed board ...
        while (track->Clock() < onTime - 0.5)
            Step(0.001f);
        const double ahead = onTime - track->Clock();
        EXPECT_NEAR(track->ActiveNotes().front()->y, kOnTimeY + 3.0 * speed * ahead, 1e-4) << speed;
        // ... and it reaches the strike line at its moment.
        Step(static_cast<float>(ahead));
        EXPECT_NEAR(track->ActiveNotes().front()->y, kOnTimeY, 2e-4) << speed;
    }
}

TEST_F(BoardLayoutTest, NoteSpeedLeavesJudgingAsItIs)
{
    struct Case {
        double strumAt;
        int hit;
    };
    const Case cases[] = {{0.1, 1}, {0.115, 0}, {-0.1, 1}, {-0.115, 0}};
    for (const float speed : {0.25f, 2.5f}) {
        track->SetBoardLayout({speed, false});
        for (const Case& c : cases) {
            const Outcome outcome = Play({{2, 500.0f, 0, 0}},
                                         {{500.0f, -0.2, SDL_SCANCODE_D, true},
                                          {500.0f, c.strumAt, kUp, true},
                                          {500.0f, c.strumAt + 0.02, kUp, false},
                                          {500.0f, c.strumAt + 0.04, SDL_SCANCODE_D, false}},
                                         60.0);
            EXPECT_EQ(outcome.hit, c.hit) << "speed " << speed << ", strum " << c.strumAt;
            EXPECT_EQ(outcome.missed, 1 - c.hit) << "speed " << speed << ", strum " << c.strumAt;
        }
    }
}

TEST_F(BoardLayoutTest, AMirroredBoardDrawsLaneZeroOnTheRightAndTheFirstFretPlaysTheLastLane)
{
    track->SetBoardLayout({1.0f, true});
    Load({{0, 0.0f, 0, 0}, {4, 1000.0f, 0, 0}, {1, 2000.0f, 0, 0}});
    Step(0.01f);
    ASSERT_FALSE(track->PendingNotes().empty());
    for (const auto& note : track->PendingNotes())
        EXPECT_FLOAT_EQ(note->sceneObject->Transform().m[12], notetrack::LaneCentreX(4 - note->lane)) << note->lane;

    // The green note is played with the fifth key (G), the orange one with the first (A), red with F.
    const Outcome outcome = Play({{0, 200.0f, 0, 0}, {4, 600.0f, 0, 0}, {1, 1000.0f, 0, 0}, {0, 1400.0f, 0, 0}},
                                 {{200.0f, -0.1, SDL_SCANCODE_G, true}, {200.0f, 0.0, kUp, true},
                                  {200.0f, 0.02, kUp, false}, {200.0f, 0.05, SDL_SCANCODE_G, false},
                                  {600.0f, -0.1, SDL_SCANCODE_A, true}, {600.0f, 0.0, kUp, true},
                                  {600.0f, 0.02, kUp, false}, {600.0f, 0.05, SDL_SCANCODE_A, false},
                                  {1000.0f, -0.1, SDL_SCANCODE_F, true}, {1000.0f, 0.0, kUp, true},
                                  {1000.0f, 0.02, kUp, false}, {1000.0f, 0.05, SDL_SCANCODE_F, false},
                                  // the first key on the green note: the wrong fret on this board
                                  {1400.0f, -0.1, SDL_SCANCODE_A, true}, {1400.0f, 0.0, kUp, true},
                                  {1400.0f, 0.02, kUp, false}, {1400.0f, 0.05, SDL_SCANCODE_A, false}},
                                 60.0);
    EXPECT_EQ(outcome.hit, 3) << outcome;
    EXPECT_EQ(outcome.missed, 1) << outcome;
}

} // namespace
