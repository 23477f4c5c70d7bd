// The song clock, the chart's notes on the board, scrolling, the miss line, hold tails, pausing.
#include "NoteTrackFixture.h"

namespace {

using namespace notetracktest;

TEST_F(NoteTrackTest, ChartRecordsBecomeNotesOnTheSongClock)
{
    Load({{0, 0.0f, 0.0f, 0}, {1, 1500.0f, 250.0f, 1}, {2, 1500.0f, -4.0f, 7}, {7, 1600.0f, 0.0f, 0}});
    EXPECT_EQ(track->TotalNotes(), 3) << "the lane 7 record is skipped";
    ASSERT_EQ(track->PendingNotes().size(), 3u);
    const CNote& first = *track->PendingNotes().front();
    const CNote& second = **std::next(track->PendingNotes().begin());
    const CNote& third = *track->PendingNotes().back();
    EXPECT_EQ(first.time, 5.0f);
    EXPECT_EQ(second.time, 6.5f);
    EXPECT_EQ(second.holdLength, 2.5f);
    EXPECT_EQ(second.hammerOn, 1);
    EXPECT_EQ(third.hammerOn, 7);
    EXPECT_EQ(first.y, 3.0f);
    ASSERT_NE(second.sceneObject, nullptr);
    EXPECT_FALSE(second.sceneObject->IsShown());
    EXPECT_FLOAT_EQ(second.sceneObject->Transform().m[12], 0.235f - 0.47f);

    // On the board, only the note with a positive length brings a tail.
    Step(1.0f);
    Step(2.1f);
    EXPECT_EQ(track->ActiveNotes().size(), 3u);
    ASSERT_EQ(track->HoldTails().size(), 1u);
    EXPECT_EQ(track->HoldTails()[0]->lane, 1);
    EXPECT_EQ(track->HoldTails()[0]->length, 2.5f);
}

TEST_F(NoteTrackTest, ChartsWithoutNotesEndAtTheFirstUpdate)
{
    std::vector<unsigned char> truncated = charttest::ChartBytes(5, {{0, 10.0f, 0, 0}, {1, 20.0f, 0, 0}});
    truncated.erase(truncated.end() - 6, truncated.end());
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        int notes;
    };
    const Case cases[] = {
        {"count 0", charttest::ChartBytes(0, {{0, 10.0f, 0, 0}}), 0},
        {"negative count", charttest::ChartBytes(-4, {{0, 10.0f, 0, 0}}), 0},
        {"truncated after one whole record", truncated, 1},
    };
    for (const Case& c : cases) {
        LoadBytes(c.bytes);
        EXPECT_EQ(track->TotalNotes(), c.notes) << c.name;
        EXPECT_EQ(Step(0.01f), c.notes > 0) << c.name;
    }

    // A chart that cannot be opened: the music is still opened, no note is added.
    track->ClearSong();
    track->LoadSong("no/such/chart.kzb", music.Path().c_str());
    EXPECT_EQ(track->TotalNotes(), 0);
    EXPECT_FALSE(Step(0.01f));
}

TEST_F(NoteTrackTest, SecondChartStartsFromAnEmptyTrack)
{
    Load({{0, 0.0f, 0, 0}, {1, 10.0f, 0, 0}, {2, 20.0f, 0, 0}});
    Step(1.6f);
    Load({{3, 0.0f, 0, 0}});
    EXPECT_EQ(track->TotalNotes(), 1);
    EXPECT_EQ(track->PendingNotes().size(), 1u);
    EXPECT_TRUE(track->ActiveNotes().empty());
    EXPECT_TRUE(CSceneRegistry::Instance().TrackList().empty()) << "no note of the old song stays on the board";
}

TEST_F(NoteTrackTest, EmptyNamesLoadNothing)
{
    Load({{0, 0.0f, 0, 0}});
    track->LoadSong("", music.Path().c_str());
    track->LoadSong(chart->Path().c_str(), "");
    EXPECT_EQ(track->TotalNotes(), 1);
    EXPECT_EQ(track->PendingNotes().size(), 1u);
}

TEST_F(NoteTrackTest, MusicStartsWhenThePreRollReaches3Point4Seconds)
{
    Load({{0, 1000.0f, 0, 0}});
    CSoundManager::Instance().PlaySound(sound::kCheer);
    for (int frame = 0; frame < 339; ++frame)
        Step(0.01f);
    EXPECT_NEAR(track->Clock(), 3.39f, 1e-4);
    EXPECT_FALSE(track->MusicStarted());
    EXPECT_TRUE(Playing(sound::kCheer));
    Step(0.0101f);
    EXPECT_TRUE(track->MusicStarted());
    EXPECT_FALSE(Playing(sound::kCheer)) << "effects playing at that moment stop";

    // The music starts where the pre-roll overshot 3.4 s, so the clock runs on without a
    // step: from then on it is 3.4 s plus the music position.
    const float start = track->Clock();
    EXPECT_NEAR(CSoundManager::Instance().GetStreamPosition(), start - 3.4f, 1e-5);
    platform::AdvanceManualClock(0.5);
    Step(0.01f);
    EXPECT_NEAR(track->Clock(), start + 0.51f, 1e-5f);
}

TEST_F(NoteTrackTest, NoteEntersAt1Point5SecondsAndReachesTheStrikeLine1Point917Later)
{
    Load({{2, 0.0f, 0, 0}});
    Step(1.0f);
    Step(0.5f);
    EXPECT_EQ(track->Clock(), 1.5f);
    EXPECT_TRUE(track->ActiveNotes().empty()) << "activation needs the clock past time - 3.5";
    Step(0.001f);
    ASSERT_EQ(track->ActiveNotes().size(), 1u);
    EXPECT_TRUE(track->ActiveNotes()[0]->sceneObject->IsShown());
    EXPECT_EQ(CSceneRegistry::Instance().TrackList().size(), 1u);

    const float dt = 0.001f;
    float travelled = dt; // the update that activated the note also moved it
    while (track->ActiveNotes()[0]->y > kOnTimeY) {
        Step(dt);
        travelled += dt;
    }
    EXPECT_NEAR(travelled, 5.75f / 3.0f, 0.002f);
    EXPECT_FLOAT_EQ(track->ActiveNotes()[0]->sceneObject->Transform().m[13], track->ActiveNotes()[0]->y);
}

TEST_F(NoteTrackTest, ANoteNotYetDueHoldsBackTheNotesBehindIt)
{
    Load({{0, 1500.0f, 0, 0}, {1, 0.0f, 0, 0}});
    Step(2.0f);
    EXPECT_TRUE(track->ActiveNotes().empty());
    Step(1.01f);
    EXPECT_EQ(track->ActiveNotes().size(), 2u);
}

TEST_F(NoteTrackTest, EveryNotePassingUnplayedCountsOnceWhateverTheFrameLength)
{
    // Three notes pass in one long frame: three misses (they once counted as one). A note
    // retires in the update after the one that took it past the miss line, once the input
    // of that frame has been judged.
    Load({{0, 0.0f, 0, 0}, {2, 0.0f, 0, 0}, {4, 0.0f, 0, 0}, {1, 100.0f, 0, 0}});
    Step(1.51f);
    ASSERT_EQ(track->ActiveNotes().size(), 3u);
    const int moraleBefore = stats.morale;
    Step(2.2f); // 3.71 s: past the miss line of the three (3.667 s), not of the fourth
    Step(0.0f);
    EXPECT_EQ(track->ActiveNotes().size(), 1u);
    EXPECT_EQ(stats.notesMissed, 3);
    EXPECT_EQ(stats.morale, moraleBefore - 6);
    EXPECT_FLOAT_EQ(CSoundManager::Instance().GetMusicVolume(), 0.4f);

    Step(2.0f); // the fourth note: another miss, the volume stays halved
    Step(0.0f);
    EXPECT_EQ(stats.notesMissed, 4);
    EXPECT_EQ(stats.notesHit + stats.notesMissed, track->TotalNotes());
    EXPECT_FLOAT_EQ(CSoundManager::Instance().GetMusicVolume(), 0.4f);
    EXPECT_TRUE(CSceneRegistry::Instance().TrackList().empty());
    EXPECT_FALSE(Step(0.01f)) << "nothing left: the song is over";

    track->ClearSong();
    EXPECT_FLOAT_EQ(CSoundManager::Instance().GetMusicVolume(), 0.8f) << "ClearSong restores the volume";
}

TEST_F(NoteTrackTest, PassingNoteBooesAt68)
{
    Load({{0, 0.0f, 0, 0}});
    stats.morale = 70;
    Step(1.51f);
    Step(2.5f);
    Step(0.0f);
    EXPECT_EQ(stats.morale, 68);
    EXPECT_TRUE(Playing(sound::kBoo));
}

TEST_F(NoteTrackTest, HoldTailEndsWhenItsFarEndPassesTheButtons)
{
    Load({{3, 0.0f, 50.0f, 0}}); // 0.5 s tail: 1.5 units long
    Step(1.51f);
    ASSERT_EQ(track->HoldTails().size(), 1u);
    const CHoldTail& tail = *track->HoldTails()[0];
    EXPECT_EQ(tail.y, track->ActiveNotes()[0]->y);
    // On time at 3.417 s; the note goes 0.25 s later, the tail once its far end passes the
    // bottom of the buttons, 0.55 s later.
    Step(3.9f - 1.51f);
    Step(0.0f);
    EXPECT_TRUE(track->ActiveNotes().empty());
    ASSERT_EQ(track->HoldTails().size(), 1u);
    EXPECT_NEAR(track->HoldTails()[0]->y + 3.0f * track->HoldTails()[0]->length, -3.0f + 0.2f, 1e-4f);
    Step(0.06f);
    Step(0.0f);
    ASSERT_EQ(track->HoldTails().size(), 1u) << "its far end is still above the bottom of the buttons";
    Step(0.01f);
    Step(0.0f);
    EXPECT_TRUE(track->HoldTails().empty());
    EXPECT_FALSE(Step(0.01f));
}

TEST_F(NoteTrackTest, PauseFreezesTheClockTheBoardAndTheMusic)
{
    Load({{0, 2000.0f, 0, 0}});
    Step(1.0f);
    Step(2.5f); // music started, the note due a moment later
    ASSERT_TRUE(track->MusicStarted());
    platform::AdvanceManualClock(0.2);
    Step(0.01f);
    ASSERT_EQ(track->ActiveNotes().size(), 1u) << "the note is on the board";
    const float clock = track->Clock();
    const float y = track->ActiveNotes()[0]->y;
    const double position = CSoundManager::Instance().GetStreamPosition();

    track->TogglePause();
    EXPECT_TRUE(track->IsPaused());
    EXPECT_TRUE(CSoundManager::Instance().IsPaused());
    platform::AdvanceManualClock(1.0);
    Step(0.5f);
    EXPECT_EQ(track->Clock(), clock);
    EXPECT_EQ(track->ActiveNotes()[0]->y, y);
    EXPECT_EQ(CSoundManager::Instance().GetStreamPosition(), position);

    JudgeWithTap(SDL_SCANCODE_ESCAPE); // Escape while paused does nothing
    EXPECT_TRUE(track->IsPaused());
    EXPECT_FALSE(track->IsResumePending());

    // Unpausing waits for the game's pause fade before the sound resumes.
    track->TogglePause();
    EXPECT_FALSE(track->IsPaused());
    EXPECT_TRUE(track->IsResumePending());
    pauseFade = 0.3f;
    Judge(0);
    EXPECT_TRUE(CSoundManager::Instance().IsPaused());
    pauseFade = 0.0f;
    Judge(0);
    EXPECT_FALSE(track->IsResumePending());
    EXPECT_FALSE(CSoundManager::Instance().IsPaused());
}

TEST_F(NoteTrackTest, PausingAgainBeforeTheResumeKeepsTheSoundPaused)
{
    Load({{0, 0.0f, 0, 0}});
    Step(0.1f);
    track->TogglePause();
    track->TogglePause(); // resume pending, sound still paused
    track->TogglePause(); // paused again during the fade-out
    EXPECT_TRUE(track->IsPaused());
    EXPECT_TRUE(CSoundManager::Instance().IsPaused());
    track->TogglePause();
    Judge(0);
    EXPECT_FALSE(CSoundManager::Instance().IsPaused()) << "one resume undoes the one pause";
}

TEST_F(NoteTrackTest, EscapeAndStartPauseFromTheNextFrame)
{
    struct Case {
        SDL_Scancode key;
    };
    for (const Case c : {Case{SDL_SCANCODE_ESCAPE}, Case{SDL_SCANCODE_RETURN}}) {
        Load({{0, 0.0f, 0, 0}});
        Step(0.1f);
        JudgeWithTap(c.key);
        EXPECT_TRUE(track->IsPaused()) << c.key;
        track->TogglePause();
        Judge(0);
        EXPECT_FALSE(CSoundManager::Instance().IsPaused());
    }
}

} // namespace
