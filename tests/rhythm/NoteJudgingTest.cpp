// Judging of strums, frets, chords, hammer-ons, holds and misses through the real input wrapper.
#include "NoteTrackFixture.h"

#include <cmath>

namespace {

using namespace notetracktest;

class NoteJudgingTest : public NoteTrackTest {
protected:
    // Brings the front note of a chart starting at 0 ms to y in one long update (every note
    // activated in it moves as far).
    void PlaceFrontNoteAt(float y)
    {
        Step(1.5f);
        Step(0.01f);
        ASSERT_FALSE(track->ActiveNotes().empty());
        const float now = track->ActiveNotes().front()->y;
        ASSERT_GT(now, y);
        Step((now - y) / 3.0f);
    }

    int ActiveCount() const
    {
        int count = 0;
        for (const auto& note : track->ActiveNotes())
            count += note ? 1 : 0;
        return count;
    }
};

TEST_F(NoteJudgingTest, HitWindowIsStrictlyWithin0Point32OfTheStrikeLine)
{
    struct Case {
        float offset;
        bool hit;
    };
    const Case cases[] = {{0.3199f, true}, {0.3201f, false}, {-0.3199f, true}, {-0.3201f, false}, {0.0f, true}};
    for (const Case& c : cases) {
        CPlayerStats::Instance() = CPlayerStats();
        Load({{0, 0.0f, 0, 0}});
        PlaceFrontNoteAt(kOnTimeY + c.offset);
        ASSERT_NEAR(track->ActiveNotes().front()->y, kOnTimeY + c.offset, 2e-5f);
        Judge(kGreen, true);
        EXPECT_EQ(stats.notesHit, c.hit ? 1 : 0) << c.offset;
        // A strum with nothing in the window is a miss: it costs morale but misses no note.
        EXPECT_EQ(stats.morale, c.hit ? 51 : 49) << c.offset;
        EXPECT_EQ(stats.notesMissed, 0) << c.offset;
    }
}

TEST_F(NoteJudgingTest, FretRulesForSingleNotesAndChords)
{
    const float t = 0.0f;
    const float nextT = 0.0005f; // gives a note time one bit above that of t
    ASSERT_NE(t * 0.001f + 5.0f, nextT * 0.001f + 5.0f);
    struct Case {
        const char* name;
        std::vector<ChartNote> notes;
        unsigned frets;
        int hits;
    };
    const Case cases[] = {
        {"green note, green and red held", {{0, t, 0, 0}}, kGreen | kRed, 0},
        {"green note, green held", {{0, t, 0, 0}}, kGreen, 1},
        {"green note, red held", {{0, t, 0, 0}}, kRed, 0},
        {"green note, nothing held", {{0, t, 0, 0}}, 0, 0},
        {"yellow note, green and yellow held", {{2, t, 0, 0}}, kGreen | kYellow, 1},
        {"yellow note, yellow and blue held", {{2, t, 0, 0}}, kYellow | kBlue, 0},
        {"orange note, every fret held", {{4, t, 0, 0}}, kGreen | kRed | kYellow | kBlue | kOrange, 1},
        {"red-blue chord, red and blue", {{1, t, 0, 0}, {3, t, 0, 0}}, kRed | kBlue, 2},
        {"red-blue chord, green red blue", {{1, t, 0, 0}, {3, t, 0, 0}}, kGreen | kRed | kBlue, 2},
        {"red-blue chord, red yellow blue", {{1, t, 0, 0}, {3, t, 0, 0}}, kRed | kYellow | kBlue, 0},
        {"red-blue chord, red only", {{1, t, 0, 0}, {3, t, 0, 0}}, kRed, 0},
        {"three-note chord", {{0, t, 0, 0}, {2, t, 0, 0}, {4, t, 0, 0}}, kGreen | kYellow | kOrange, 3},
        {"three notes a bit apart, chord frets", {{0, t, 0, 0}, {2, nextT, 0, 0}, {4, nextT, 0, 0}},
         kGreen | kYellow | kOrange, 0},
        {"three notes a bit apart, green", {{0, t, 0, 0}, {2, nextT, 0, 0}, {4, nextT, 0, 0}}, kGreen, 1},
    };
    for (const Case& c : cases) {
        CPlayerStats::Instance() = CPlayerStats();
        Load(c.notes);
        PlaceFrontNoteAt(kOnTimeY);
        Judge(c.frets, true);
        EXPECT_EQ(stats.notesHit, c.hits) << c.name;
        EXPECT_EQ(ActiveCount(), static_cast<int>(c.notes.size()) - c.hits) << c.name;
        EXPECT_EQ(stats.notesMissed, 0) << c.name << ": wrong frets are not a miss";
    }
}

TEST_F(NoteJudgingTest, WrongFretsLeaveTheNoteForAnotherStrum)
{
    Load({{1, 0.0f, 0, 0}});
    PlaceFrontNoteAt(-2.70f);
    Judge(kRed | kYellow, true);
    EXPECT_EQ(stats.notesHit, 0);
    Step(0.01f);
    Judge(kRed, true);
    EXPECT_EQ(stats.notesHit, 1);
    EXPECT_TRUE(lanes.laneHitNew[1]);
    EXPECT_TRUE(lanes.laneHitActive[1]);
    EXPECT_TRUE(track->FlashOn(1));
    EXPECT_TRUE(CSceneRegistry::Instance().TrackList().empty()) << "a hit note is no longer drawn";
    Step(0.01f);
    EXPECT_TRUE(track->ActiveNotes().empty()) << "the hit note's entry goes in the next update";
}

TEST_F(NoteJudgingTest, StrumWithoutANoteInTheWindowIsAMiss)
{
    struct Case {
        const char* name;
        std::vector<ChartNote> notes;
    };
    const Case cases[] = {{"empty board", {}}, {"notes far from the strike line", {{0, 1500.0f, 0, 0}}}};
    for (const Case& c : cases) {
        CPlayerStats::Instance() = CPlayerStats();
        CSoundManager::Instance().StopEffects();
        Load(c.notes);
        Step(0.2f);
        Judge(kGreen, true);
        EXPECT_EQ(stats.notesMissed, 0) << c.name << ": no note was missed";
        EXPECT_EQ(stats.morale, 49) << c.name;
        EXPECT_EQ(PlayingMissSounds(), 1) << c.name << ": one of the five miss sounds";
        EXPECT_FALSE(track->IsArmed()) << c.name;
        Judge(kGreen); // fretting without a strum is no miss
        EXPECT_EQ(stats.morale, 49) << c.name;
        track->ClearSong();
    }
}

TEST_F(NoteJudgingTest, MissesDimTheMusicOnceAndAHitRestoresIt)
{
    Load({{0, 1000.0f, 0, 0}});
    Step(0.1f);
    Judge(0, true);
    EXPECT_FLOAT_EQ(CSoundManager::Instance().GetMusicVolume(), 0.4f);
    Judge(0, true);
    EXPECT_FLOAT_EQ(CSoundManager::Instance().GetMusicVolume(), 0.4f) << "the second miss keeps the halved volume";
    EXPECT_EQ(stats.morale, 48);
    EXPECT_TRUE(IsMusicDimmed());

    ScrollFrontNoteTo(kOnTimeY, 0.005f);
    Judge(kGreen, true);
    EXPECT_EQ(stats.notesHit, 1);
    EXPECT_FLOAT_EQ(CSoundManager::Instance().GetMusicVolume(), 0.8f) << "the volume before the first miss";
    EXPECT_FALSE(IsMusicDimmed());
}

TEST_F(NoteJudgingTest, CheerAt75AfterAHitAndBooAt68AfterAMiss)
{
    Load({{0, 0.0f, 0, 0}});
    stats.morale = 69;
    Step(0.1f);
    Judge(0, true);
    EXPECT_EQ(stats.morale, 68);
    EXPECT_TRUE(Playing(sound::kBoo));

    stats.morale = 74;
    ScrollFrontNoteTo(kOnTimeY, 0.005f);
    Judge(kGreen, true);
    EXPECT_EQ(stats.morale, 75);
    EXPECT_TRUE(Playing(sound::kCheer));
}

// A strummed lane-4 note arms judging; then hammer-on notes follow (by default lanes 0 and 1,
// 30 ms apart), and optionally a note far later keeps the pending list from running empty (the
// music position stands still in these tests, so the clock never reaches it).
class HammerOnTest : public NoteJudgingTest {
protected:
    void LoadHammerOns(bool notePending, uint8_t hammerOnByte = 1, bool secondHammerOn = true)
    {
        std::vector<ChartNote> notes = {{4, 0.0f, 0, 0}, {0, 200.0f, 0, hammerOnByte}};
        if (secondHammerOn)
            notes.push_back({1, 230.0f, 0, hammerOnByte});
        if (notePending)
            notes.push_back({2, 5000.0f, 0, 0});
        Load(notes);
        ScrollFrontNoteTo(kOnTimeY, 0.001f);
        Judge(kOrange, true);
        ASSERT_EQ(stats.notesHit, 1);
        ASSERT_TRUE(track->IsArmed());
        Step(0.001f); // the strummed note's entry goes
    }

    // Scrolls until the note of the lane is at or below y.
    void ScrollLaneTo(int lane, float y = kOnTimeY)
    {
        for (int frame = 0; frame < 10000; ++frame) {
            for (const auto& note : track->ActiveNotes())
                if (note && note->lane == lane && note->y <= y)
                    return;
            Step(0.001f);
        }
        FAIL() << "lane " << lane << " never reached " << y;
    }
};

TEST_F(HammerOnTest, FrettingAloneHitsTheHammerOnNoteWhileArmed)
{
    LoadHammerOns(true);
    ScrollLaneTo(0);
    Judge(kGreen);
    EXPECT_EQ(stats.notesHit, 2);
    const CNote& struck = *track->ActiveNotes().front();
    EXPECT_EQ(struck.lane, 0);
    EXPECT_TRUE(struck.struck) << "the note stays on the board, struck";
    EXPECT_TRUE(track->FlashOn(0));
    EXPECT_EQ(CSceneRegistry::Instance().TrackList().size(), 1u) << "the struck note is no longer drawn";

    // Holding the fret in later frames does not hit it again.
    Judge(kGreen);
    EXPECT_EQ(stats.notesHit, 2);

    // The next hammer-on is the first unstruck note, and notes are pending: it can be hit too.
    ScrollLaneTo(1);
    Judge(kRed);
    EXPECT_EQ(stats.notesHit, 3);
    EXPECT_EQ(ActiveCount(), 2) << "both struck notes scroll on";

    // A strum over a struck note in the window takes it off the board but scores nothing.
    const int score = stats.score;
    Judge(kGreen, true);
    EXPECT_EQ(stats.notesHit, 3);
    EXPECT_EQ(stats.score, score);
    EXPECT_EQ(ActiveCount(), 1);
}

TEST_F(HammerOnTest, WithNothingPendingOnlyTheFirstNoteCanBeHammered)
{
    LoadHammerOns(false);
    ScrollLaneTo(0);
    Judge(kGreen);
    ASSERT_EQ(stats.notesHit, 2);
    ScrollLaneTo(1);
    Judge(kRed);
    EXPECT_EQ(stats.notesHit, 2) << "index 1 is not the hammer-on index once nothing is pending";
    ScrollLaneTo(0, -3.2f); // the struck green note leaves the window
    Judge(kRed, true);
    EXPECT_EQ(stats.notesHit, 3) << "a strum still hits it";
}

TEST_F(HammerOnTest, AMissDisarmsAndEveryNonZeroByteIsJudgedAsTheHammerOnItShows)
{
    // A note drawn with the hammer-on picture (any byte but 0) is hammered like one.
    struct Case {
        const char* name;
        uint8_t hammerOnByte;
        bool missFirst;
        int hitsByFretting;
    };
    const Case cases[] = {{"after a miss", 1, true, 1}, {"hammer-on byte 7", 7, false, 2}, {"byte 0", 0, false, 1}};
    for (const Case& c : cases) {
        CPlayerStats::Instance() = CPlayerStats();
        LoadHammerOns(true, c.hammerOnByte);
        if (c.missFirst) {
            Judge(0, true);
            ASSERT_FALSE(track->IsArmed());
        }
        ScrollLaneTo(0);
        Judge(kGreen);
        EXPECT_EQ(stats.notesHit, c.hitsByFretting) << c.name;
        Judge(kGreen, true);
        EXPECT_EQ(stats.notesHit, 2) << c.name << ": a strum hits it";
    }
}

TEST_F(HammerOnTest, StruckNotePassingTheMissLineCountsNothingAndRearms)
{
    LoadHammerOns(true, 1, false);
    ScrollLaneTo(0);
    Judge(kGreen);
    ASSERT_EQ(stats.notesHit, 2);
    ScrollLaneTo(0, -3.2f);
    Judge(0, true); // nothing in the window: a miss, which disarms
    ASSERT_FALSE(track->IsArmed());
    const int morale = stats.morale;
    while (!track->ActiveNotes().empty() && track->ActiveNotes().front()->lane == 0)
        Step(0.001f);
    EXPECT_EQ(stats.notesMissed, 0) << "the struck note passes without counting";
    EXPECT_EQ(stats.morale, morale);
    EXPECT_TRUE(track->IsArmed());
}

TEST_F(NoteJudgingTest, HoldingATailEarnsTheMultiplierSixtyTimesASecond)
{
    Load({{2, 0.0f, 100.0f, 0}});
    PlaceFrontNoteAt(kOnTimeY);
    Judge(kYellow, true);
    EXPECT_TRUE(track->IsHolding());
    EXPECT_TRUE(track->HoldTails()[0]->held);
    EXPECT_TRUE(lanes.laneHolding[2]);
    EXPECT_EQ(stats.score, 50) << "the hit scores; the hold earns by the time held";

    for (int frame = 0; frame < 50; ++frame) {
        Step(0.01f);
        Judge(kYellow);
    }
    EXPECT_NEAR(stats.score, 50 + 30, 1) << "half a second held at multiplier 1";

    Step(0.01f);
    Judge(0);
    EXPECT_FALSE(track->IsHolding());
    EXPECT_FALSE(lanes.laneHolding[2]);
    const int released = stats.score;
    Step(0.01f);
    Judge(kYellow);
    Step(0.1f);
    Judge(kYellow);
    EXPECT_EQ(stats.score, released) << "pressing again does not grab the tail again";
}

TEST_F(NoteJudgingTest, HoldEndsWhenTheTailDoes)
{
    Load({{0, 0.0f, 20.0f, 0}}); // 0.2 s tail
    PlaceFrontNoteAt(kOnTimeY);
    Judge(kGreen, true);
    ASSERT_TRUE(track->IsHolding());
    while (!track->HoldTails().empty()) {
        EXPECT_TRUE(track->IsHolding());
        Step(0.01f);
        Judge(kGreen);
    }
    EXPECT_FALSE(track->IsHolding());
    EXPECT_FALSE(lanes.laneHolding[0]);
}

TEST_F(NoteJudgingTest, ChordTailsAreAllGrabbed)
{
    Load({{1, 0.0f, 100.0f, 0}, {3, 0.0f, 100.0f, 0}});
    PlaceFrontNoteAt(kOnTimeY);
    Judge(kRed | kBlue, true);
    EXPECT_EQ(stats.notesHit, 2);
    ASSERT_EQ(track->HoldTails().size(), 2u);
    EXPECT_TRUE(track->HoldTails()[0]->held);
    EXPECT_TRUE(track->HoldTails()[1]->held);
    EXPECT_TRUE(lanes.laneHolding[1]);
    EXPECT_TRUE(lanes.laneHolding[3]);
}

} // namespace

namespace {

using namespace notetracktest;

TEST_F(NoteJudgingTest, EachLaneHoldsItsOwnTail)
{
    // One holding flag once covered every lane: letting go of one fret of a chord ended both
    // tails, and a tail let go of passing the buttons ended the hold still being played.
    struct Case {
        const char* name;
        std::vector<ChartNote> notes;
        unsigned strummed, heldAfter;
        bool lane1, lane3;
    };
    const Case cases[] = {
        {"chord hold, red let go", {{1, 0.0f, 100.0f, 0}, {3, 0.0f, 100.0f, 0}}, kRed | kBlue, kBlue, false, true},
        {"chord hold, both held", {{1, 0.0f, 100.0f, 0}, {3, 0.0f, 100.0f, 0}}, kRed | kBlue, kRed | kBlue, true, true},
        {"blue let go, its tail passes the buttons", {{1, 0.0f, 100.0f, 0}, {3, 0.0f, 10.0f, 0}}, kRed | kBlue, kRed, true, false},
    };
    for (const Case& c : cases) {
        CPlayerStats::Instance() = CPlayerStats();
        Load(c.notes);
        PlaceFrontNoteAt(kOnTimeY);
        Judge(c.strummed, true);
        for (int frame = 0; frame < 50; ++frame) { // half a second: the short blue tail has gone
            Step(0.01f);
            Judge(c.heldAfter);
        }
        EXPECT_EQ(track->IsLaneHeld(1), c.lane1) << c.name;
        EXPECT_EQ(track->IsLaneHeld(3), c.lane3) << c.name;
        EXPECT_EQ(lanes.laneHolding[1], c.lane1) << c.name;
        EXPECT_TRUE(track->IsHolding()) << c.name;
    }
}

TEST_F(NoteJudgingTest, AStrumTakesOnlyTheChordsOwnNotesWhoseFretsAreHeld)
{
    // A green-blue chord with a red note 30 ms later, all in the window: green and blue held.
    // The strum once hit the first two candidates in lane order, green and the red note.
    Load({{0, 0.0f, 0, 0}, {3, 0.0f, 0, 0}, {1, 30.0f, 0, 0}});
    PlaceFrontNoteAt(kOnTimeY);
    Judge(kGreen | kBlue, true);
    EXPECT_EQ(stats.notesHit, 2);
    ASSERT_EQ(ActiveCount(), 1);
    for (const auto& note : track->ActiveNotes()) {
        if (note) {
            EXPECT_EQ(note->lane, 1) << "the red note waits for its own strum";
        }
    }
}

} // namespace
