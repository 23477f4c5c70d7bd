// The .chart and .mid readers on songs written by the tests, held against each other.
#include "songs/ChartTextReader.h"
#include "songs/MidiChartReader.h"
#include "songs/NoteRules.h"
#include "songs/SongWriters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using songs::ChartReadResult;
using songs::Difficulty;
using songs::Instrument;
using songs::kOpenLane;
using songs::PlayNote;

// Sustains of at least two ticks are kept in both formats (a .mid note is never 0 ticks long).
songs::NoteRuleSettings SameCutoff()
{
    songs::NoteRuleSettings settings;
    // The MIDI writer gives a gem of length 0 a one-tick note, so a cutoff of 2 drops that tick
    // but keeps the 40-tick sustain at tick 3456. The default .mid cutoff would remove that
    // sustain too, and the two formats would then disagree.
    settings.sustainCutoffTicks = 2;
    return settings;
}

// Runs the guitar track of one difficulty through the note rules. They give one PlayNote for each
// gem, so a two-note chord comes back as two entries with the same tick.
std::vector<PlayNote> Notes(const ChartReadResult& read, Difficulty difficulty, songs::NoteRuleSettings settings = SameCutoff())
{
    return songs::ApplyNoteRules(read.song, read.song.Track(Instrument::Guitar, difficulty), settings);
}

void ExpectSameNotes(const std::vector<PlayNote>& a, const std::vector<PlayNote>& b)
{
    // A failed size check returns from this helper only. It keeps the loop from reading past the
    // end of the shorter list, while the calling test carries on with its next difficulty.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE("note " + std::to_string(i));
        EXPECT_EQ(a[i].tick, b[i].tick);
        EXPECT_EQ(a[i].lane, b[i].lane);
        EXPECT_EQ(a[i].hammerOn, b[i].hammerOn);
        EXPECT_NEAR(a[i].seconds, b[i].seconds, 1e-9);
        EXPECT_NEAR(a[i].sustainSeconds, b[i].sustainSeconds, 1e-9);
    }
}

// Writes one song in both formats and expects the readers to arrive at the same notes. The three
// MIDI styles are each compared on four difficulties. Only the guitar is compared, since the
// format 0 file carries no bass track.
TEST(ChartReaders, ChartAndMidiOfTheSameSongAgreeOnEveryDifficulty)
{
    const songtest::Song song = songtest::EveryNoteKindSong();
    const ChartReadResult chart = songs::ReadChartText(songtest::ChartText(song));
    ASSERT_TRUE(chart.ok) << chart.error;
    const struct {
        const char* name;
        songtest::MidiStyle style;
    } styles[] = {
        {"format 1, SysEx opens and taps", {1, true, true}},
        {"format 1, note opens and taps", {1, false, false}},
        {"format 0", {0, true, true}},
    };
    for (const auto& style : styles) {
        SCOPED_TRACE(style.name);
        const ChartReadResult midi = songs::ReadMidiChart(songtest::MidiBytes(song, style.style));
        ASSERT_TRUE(midi.ok) << midi.error;
        for (int d = 0; d < songs::kDifficultyCount; ++d) {
            SCOPED_TRACE("difficulty " + std::to_string(d));
            const std::vector<PlayNote> fromChart = Notes(chart, Difficulty(d));
            // Two empty lists would also agree, so the count is pinned: 13 positions, two of them
            // two-note chords, make 15 notes.
            EXPECT_EQ(fromChart.size(), 15u);
            ExpectSameNotes(fromChart, Notes(midi, Difficulty(d)));
        }
        EXPECT_EQ(midi.song.signatures.size(), 3u);
        EXPECT_EQ(midi.song.signatures[2].numerator, 7u);
        // A .mid file stores the denominator as a power of two, so 8 is written as 3 and the
        // reader has to turn it back into 1 << 3.
        EXPECT_EQ(midi.song.signatures[2].denominator, 8u);
    }
}

// Holds the .chart result against fixed values, because a mistake made alike by both readers would
// pass a mere comparison. Easy is used because its ticks are not shifted, so they equal the plain
// numbers in EveryNoteKindSong.
TEST(ChartReaders, EveryNoteKindFollowsTheRules)
{
    const ChartReadResult chart = songs::ReadChartText(songtest::ChartText(songtest::EveryNoteKindSong()));
    ASSERT_TRUE(chart.ok) << chart.error;
    const std::vector<PlayNote> notes = Notes(chart, Difficulty::Easy);
    ASSERT_EQ(notes.size(), 15u);
    // tick, lane, hammer-on, sustain in beats
    const struct {
        uint32_t tick;
        int lane;
        // Forcing and taps end up in this flag. Tick 1152 comes 192 ticks after the chord and is a
        // hammer-on only because it is forced; tick 1200 comes 48 ticks later and is a strum only
        // because it is forced; the tap at 3072 counts as a hammer-on.
        bool hammerOn;
        // Compared with seconds. From tick 1536 to 3072 the tempo is 60 bpm, so one beat lasts one
        // second and 384 ticks give 2.0. The sustain at 3456 lies at 150 bpm, hence the factor
        // 0.4.
        double sustainSeconds;
    } expected[] = {
        {768, 0, false, 0},   {832, 1, true, 0},     {896, 1, false, 0},  {960, 2, false, 0},
        {960, 4, false, 0},   {1152, 3, true, 0},    {1200, 2, false, 0}, {1536, kOpenLane, false, 1.0},
        {1600, 1, true, 0},   {1920, 1, false, 2.0}, {1920, 3, false, 0.5}, {2400, 0, false, 4.0 + 0.0},
        {2592, 2, false, 0},  {3072, 4, true, 0},    {3456, 0, false, 40.0 / 192 * 0.4}, {0, 0, false, 0},
    };
    // The table closes with a zero row that the bound i + 1 leaves out, so its 16 rows give 15
    // comparisons, one for each note.
    for (size_t i = 0; i + 1 < std::size(expected); ++i) {
        SCOPED_TRACE("note " + std::to_string(i));
        EXPECT_EQ(notes[i].tick, expected[i].tick);
        EXPECT_EQ(notes[i].lane, expected[i].lane);
        EXPECT_EQ(notes[i].hammerOn, expected[i].hammerOn);
        // The sustain at tick 2400 runs over a tempo change and is worked out separately below.
        if (expected[i].tick != 2400) {
            EXPECT_NEAR(notes[i].sustainSeconds, expected[i].sustainSeconds, 1e-9);
        }
    }
    // The long sustain crosses the change to 150 bpm at tick 3072: 672 ticks at 1 s a beat,
    // then 96 at 0.4 s.
    EXPECT_NEAR(notes[11].sustainSeconds, 672.0 / 192 + 96.0 / 192 * 0.4, 1e-9);
    // Tick 1536 is 8 beats at 120 bpm; tick 3072 adds 8 beats at 60.
    EXPECT_NEAR(notes[7].seconds, 4.0, 1e-12);
    EXPECT_NEAR(notes[13].seconds, 12.0, 1e-12);
    // Of the four events three are sections, spelled with "section ", "section_" and "prc_";
    // "[end]" must not be counted. The text keeps neither the prefix nor the brackets.
    EXPECT_EQ(chart.song.Sections().size(), 3u);
    EXPECT_EQ(chart.song.Sections()[1].text, "Verse");
    EXPECT_EQ(chart.song.Track(Instrument::Bass, Difficulty::Expert).GemCount(), 2);
    // The writer leaves out a track without gems, so asking for a difficulty that has no section
    // must yield an empty track.
    EXPECT_TRUE(chart.song.Track(Instrument::Bass, Difficulty::Easy).Empty());
}

// The tempos are handed over out of order, so the map has to sort them by tick before adding up
// the stretches. Tick 1104 is 4 beats at 0.5 s plus 336 / 192 = 1.75 beats at 1 s, which makes
// 3.75 s.
TEST(ChartReaders, TempoMapPlacesTicksAcrossTempoChanges)
{
    // 120 bpm, 60 bpm from tick 768, 150.325 bpm from 1104 (resolution 192).
    const songs::TempoMap map(192, {{1104, 60.0 / 150.325}, {0, 0.5}, {768, 1.0}});
    const struct {
        uint32_t tick;
        double seconds;
    } cases[] = {
        {0, 0.0}, {96, 0.25}, {768, 2.0}, {960, 3.0}, {1104, 3.75}, {1296, 3.75 + 60.0 / 150.325}, {1104 + 1920, 3.75 + 10 * 60.0 / 150.325},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(map.Seconds(c.tick), c.seconds, 1e-12) << "tick " << c.tick;
    // Without any tempo: 120 bpm.
    EXPECT_NEAR(songs::TempoMap(480, {}).Seconds(960), 1.0, 1e-12);
}

// Pins both limits at their edges. Notes 100 ticks apart are a hammer-on at a threshold of 100 but
// not at 99, and a 150-tick sustain survives a cutoff of 150 but not one of 151.
TEST(ChartReaders, HammerOnThresholdAndSustainCutoffFollowSongIniAndFormat)
{
    // Two single notes 100 ticks apart at resolution 480, the second with a 150-tick sustain.
    songtest::Song song;
    song.resolution = 480;
    song.guitar[3].gems = {{0, 0}, {100, 1, 150}};
    const ChartReadResult chart = songs::ReadChartText(songtest::ChartText(song));
    const ChartReadResult midi = songs::ReadMidiChart(songtest::MidiBytes(song));
    ASSERT_TRUE(chart.ok && midi.ok);
    const struct {
        const char* name;
        const ChartReadResult& read;
        // Filled by position in the rows below: hammer-on threshold, eighth-note flag, sustain
        // cutoff, delay. An empty optional leaves the choice to the default of the format that was
        // read.
        songs::NoteRuleSettings settings;
        bool hammerOn;
        bool sustained;
    } cases[] = {
        // .chart default 162 ticks, .mid 161; .mid cuts sustains below 160 ticks.
        {".chart default", chart, {}, true, true},
        {".mid default", midi, {}, true, false},
        {"hopo_frequency 99", chart, {99u, false, std::nullopt, 0.0}, false, true},
        {"hopo_frequency 100", midi, {100u, false, std::nullopt, 0.0}, true, false},
        {"eighthnote_hopo", chart, {std::nullopt, true, std::nullopt, 0.0}, true, true},
        {"sustain_cutoff_threshold 151", chart, {std::nullopt, false, 151u, 0.0}, true, false},
        {"sustain_cutoff_threshold 150", midi, {std::nullopt, false, 150u, 0.0}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<PlayNote> notes = songs::ApplyNoteRules(c.read.song, c.read.song.Track(Instrument::Guitar, Difficulty::Expert), c.settings);
        ASSERT_EQ(notes.size(), 2u);
        // The first note has no note before it, so no threshold can make it a hammer-on.
        EXPECT_FALSE(notes[0].hammerOn);
        EXPECT_EQ(notes[1].hammerOn, c.hammerOn);
        EXPECT_EQ(notes[1].sustainSeconds > 0, c.sustained);
    }
    songs::NoteRuleSettings delayed;
    // The delay is added after the tempo map: 100 ticks of 480 at 0.5 s a beat are about 0.104 s,
    // and the note lands at about 0.354 s.
    delayed.delaySeconds = 0.25;
    EXPECT_NEAR(songs::ApplyNoteRules(chart.song, chart.song.Track(Instrument::Guitar, Difficulty::Expert), delayed)[1].seconds,
                100.0 / 480 * 0.5 + 0.25, 1e-12);
}

TEST(ChartReaders, DamagedFilesAreRefusedWithAReason)
{
    const std::string midi = songtest::MidiBytes(songtest::EveryNoteKindSong());
    // The length is passed because the data starts with a zero byte, which would end a C string at
    // once. After the delta time 0 comes 0x3C, a data byte, with no earlier status to apply to it.
    std::string badRunningStatus = songtest::MidiHeader(1, 1, 480) + songtest::MidiChunk("MTrk", std::string("\x00\x3C\x40", 3));
    const struct {
        const char* name;
        std::string bytes;
        bool midiFile;
        // A piece of the expected error text. It ties each refusal to its own cause, so a file
        // turned down for another reason still fails the test.
        const char* reason;
    } cases[] = {
        {"empty chart", "", false, "[Song]"},
        {"chart without resolution", "[Song]\n{\n  Name = \"x\"\n}\n", false, "Resolution"},
        {"chart with resolution 0", "[Song]\n{\n  Resolution = 0\n}\n", false, "Resolution"},
        {"binary as chart", std::string("\x00\x01\x02\xFF", 4), false, "[Song]"},
        {"not midi", "RIFF1234", true, "MThd"},
        {"midi format 2", songtest::MidiHeader(2, 1, 480), true, "format 2"},
        {"midi smpte time", songtest::MidiHeader(1, 1, 0xE728), true, "SMPTE"},
        {"midi without tracks", songtest::MidiHeader(1, 0, 480), true, "no track"},
        {"midi cut short", midi.substr(0, midi.size() - 7), true, "cut short"},
        {"data byte first", badRunningStatus, true, "without a status"},
        {"endless length", songtest::MidiHeader(1, 1, 480) + songtest::MidiChunk("MTrk", std::string("\xFF\xFF\xFF\xFF\x7F", 5)), true, "delta"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ChartReadResult read = c.midiFile ? songs::ReadMidiChart(c.bytes) : songs::ReadChartText(c.bytes);
        EXPECT_FALSE(read.ok);
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << read.error;
    }
    // Every truncation gives a clear outcome: read, or refused with a reason.
    for (size_t size = 0; size < midi.size(); ++size) {
        const ChartReadResult read = songs::ReadMidiChart(midi.substr(0, size));
        EXPECT_TRUE(read.ok || !read.error.empty()) << size;
    }
}

// The track name and the notes are spelled out byte by byte, since the song writers give a status
// byte to each event and so cannot produce running status.
TEST(ChartReaders, MidiRunningStatusContinuesAfterMetaEvents)
{
    // Note On, a text event, then the next Note On and both Note Offs written in running status.
    std::string track = std::string("\x00\xFF\x03\x0BPART GUITAR", 15);
    track += std::string("\x00\x90\x60\x64", 4);       // Expert green on
    track += std::string("\x00\xFF\x01\x01x", 5);      // text
    // The status 0x90 must outlast the text event before it: 0x60 is the delta of 96 ticks, 0x61
    // the note and 0x64 its velocity.
    track += std::string("\x60\x61\x64", 3);           // 96 ticks later, Expert red on (running)
    track += std::string("\x10\x60\x00\x00\x61\x00", 6); // both off (velocity 0)
    track += std::string("\x00\xFF\x2F\x00", 4);
    // The header announces two tracks, and the first holds nothing but its end mark, in the place
    // where the tempo track goes.
    const ChartReadResult read =
        songs::ReadMidiChart(songtest::MidiHeader(1, 2, 480) + songtest::MidiChunk("MTrk", std::string("\x00\xFF\x2F\x00", 4)) +
                             songtest::MidiChunk("MTrk", track));
    ASSERT_TRUE(read.ok) << read.error;
    const songs::ChartTrack& expert = read.song.Track(Instrument::Guitar, Difficulty::Expert);
    ASSERT_EQ(expert.chords.size(), 2u);
    // The lanes are a bit mask: green alone is 1 << 0 = 1, red alone 1 << 1 = 2.
    EXPECT_EQ(expert.chords[0].lanes, 1);
    EXPECT_EQ(expert.chords[1].tick, 96u);
    EXPECT_EQ(expert.chords[1].lanes, 2);
}

} // namespace
