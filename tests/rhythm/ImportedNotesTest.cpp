// The rules that song folders' charts add to the note track: open notes struck with no fret,
// and each lane's tail held on its own.
#include "NoteTrackFixture.h"

namespace {

using namespace notetracktest;

class ImportedNotesTest : public NoteTrackTest {
protected:
    void LoadImported(const std::vector<ImportedNote>& notes)
    {
        track->ClearSong();
        track->LoadImportedSong(notes, MusicStems{{music.Path()}, {}});
    }
    // Runs short updates until the note of the given index in the active list lies in the
    // middle of the hit window.
    void ScrollNoteToStrikeLine(size_t index)
    {
        for (int frame = 0; frame < 100000; ++frame) {
            const auto& active = track->ActiveNotes();
            if (active.size() > index && active[index] && active[index]->y <= kOnTimeY)
                return;
            Step(0.005f);
        }
        FAIL() << "the note never reached the strike line";
    }
};

TEST_F(ImportedNotesTest, AnOpenNoteIsStruckWithNoFretHeld)
{
    const struct {
        const char* name;
        unsigned frets;
        int hits;
    } cases[] = {{"no fret", 0, 1}, {"green held", kGreen, 0}, {"orange held", kOrange, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPlayerStats::Instance() = CPlayerStats();
        ImportedNote open;
        open.open = true;
        LoadImported({open});
        ASSERT_EQ(track->TotalNotes(), 1);
        Step(1.5f);
        Step(0.01f);
        ASSERT_EQ(track->ActiveNotes().size(), 1u);
        EXPECT_TRUE(track->ActiveNotes().front()->open);
        EXPECT_EQ(track->ActiveNotes().front()->sceneObject, nullptr); // drawn as a bar, not a model
        ScrollNoteToStrikeLine(0);
        Judge(c.frets, true);
        EXPECT_EQ(stats.notesHit, c.hits);
    }
}

TEST_F(ImportedNotesTest, EachLanesTailIsHeldOnItsOwn)
{
    // A disjoint chord green + orange: green's tail ends first, orange's goes on being held.
    // Then a red note under orange's tail is struck with orange still held.
    ImportedNote green{0.0f, 0, 30.0f, false, false};
    ImportedNote orange{0.0f, 4, 150.0f, false, false};
    ImportedNote red{600.0f, 1, 0.0f, false, false};
    LoadImported({green, orange, red});
    ScrollNoteToStrikeLine(0);
    Judge(kGreen | kOrange, true);
    ASSERT_EQ(stats.notesHit, 2);
    ASSERT_TRUE(track->IsHolding());
    // Green's tail (0.3 s) runs out; orange is still held.
    for (int frame = 0; frame < 80; ++frame) {
        Step(0.005f);
        Judge(kGreen | kOrange);
    }
    Judge(kOrange);
    EXPECT_TRUE(track->IsHolding());
    for (int frame = 0; frame < 200 && stats.notesHit < 3; ++frame) {
        Step(0.005f);
        const auto& active = track->ActiveNotes();
        const bool redInPlace = !active.empty() && active.back() && active.back()->lane == 1 && active.back()->y <= kOnTimeY;
        Judge(redInPlace ? kRed | kOrange : kOrange, redInPlace);
    }
    EXPECT_EQ(stats.notesHit, 3); // orange, held above red, does not spoil red's frets
    EXPECT_TRUE(track->IsHolding());
    Judge(kRed); // letting orange go ends its hold
    EXPECT_FALSE(track->IsHolding());
}

TEST_F(ImportedNotesTest, TheGamesOwnChartsHoldEachLanesTailOnItsOwnToo)
{
    // The same disjoint chord from the game's own chart: green's tail ending once let go of
    // every tail; orange's is still held.
    Load({{0, 0.0f, 30.0f, 0}, {4, 0.0f, 150.0f, 0}});
    EXPECT_FALSE(track->LaneTailsApart());
    ScrollNoteToStrikeLine(0);
    Judge(kGreen | kOrange, true);
    ASSERT_TRUE(track->IsHolding());
    for (int frame = 0; frame < 80; ++frame) {
        Step(0.005f);
        Judge(kGreen | kOrange);
    }
    EXPECT_FALSE(track->IsLaneHeld(0));
    EXPECT_TRUE(track->IsLaneHeld(4));
}

// A stem of one constant level: the mixed output tells the level each stem is played at.
fixtures::Bytes LevelWav(double level) { return fixtures::PcmWav(std::vector<int16_t>(44100 * 30, int16_t(level * 32768.0)), 44100); }

TEST_F(ImportedNotesTest, AMissDimsTheStemOfTheInstrumentPlayedOrElseTheWholeMusic)
{
    const fixtures::TempFile band("band.wav", LevelWav(0.1));
    const fixtures::TempFile guitar("guitar.wav", LevelWav(0.2));
    const fixtures::TempFile broken("broken.ogg", {'O', 'g', 'g', 'S', 0});
    const struct {
        const char* name;
        std::vector<std::string> stems;
        std::string dimmed;
        float musicVolume; // after the miss (0.8 before)
        double heard;      // the mixed level after the miss
    } cases[] = {
        {"with its stem", {band.Path(), guitar.Path()}, guitar.Path(), 0.8f, 0.8 * (0.1 + 0.5 * 0.2)},
        {"without", {band.Path(), guitar.Path()}, "", 0.4f, 0.4 * (0.1 + 0.2)},
        {"its stem unreadable", {band.Path(), guitar.Path(), broken.Path()}, broken.Path(), 0.4f, 0.4 * (0.1 + 0.2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPlayerStats::Instance() = CPlayerStats();
        track->ClearSong();
        track->LoadImportedSong({{1000.0f, 0, 0.0f, false, false}, {2000.0f, 0, 0.0f, false, false}},
                                MusicStems{c.stems, c.dimmed});
        platform::AudioCapture capture;
        platform::CaptureMusicOutput(&capture);
        const auto heard = [&] {
            capture.samples.clear();
            Step(0.1f);
            return capture.samples.empty() ? -1.0 : double(capture.samples.back());
        };
        for (int frame = 0; frame < 40; ++frame)
            Step(0.1f); // the pre-roll, then the music
        EXPECT_NEAR(heard(), 0.8 * 0.3, 1e-3) << "every stem at its level";
        Judge(0, true); // a strum with no note in the window
        EXPECT_NEAR(heard(), c.heard, 1e-3);
        EXPECT_FLOAT_EQ(CSoundManager::Instance().GetMusicVolume(), c.musicVolume);
        Judge(0, true);
        EXPECT_NEAR(heard(), c.heard, 1e-3) << "a second miss dims no further";
        ScrollNoteToStrikeLine(0);
        Judge(kGreen, true);
        EXPECT_EQ(stats.notesHit, 1);
        EXPECT_NEAR(heard(), 0.8 * 0.3, 1e-3) << "a hit brings the level back";
        EXPECT_FLOAT_EQ(CSoundManager::Instance().GetMusicVolume(), 0.8f);
        platform::CaptureMusicOutput(nullptr);
    }
}

} // namespace
