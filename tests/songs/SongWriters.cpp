/*
 * Turns a song described in plain structs into the text of a .chart file or the bytes of a .mid
 * file, so that tests can feed both readers the same music. For MIDI, events are first collected
 * with absolute ticks in whatever order is handy; TrackData then sorts them, writes the delta
 * times and closes the track, and MidiChunk puts the type and length in front. The chart side
 * writes its sections straight to text and sorts only the lines within a track. EveryNoteKindSong
 * supplies the shared example, whose ticks and counts the tests rely on.
 */
#include "songs/SongWriters.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace songtest {

namespace {

// Both tables are indexed by the difficulty number, 0 for Easy to 3 for Expert.
constexpr const char* kChartDifficulty[] = {"Easy", "Medium", "Hard", "Expert"};
// The MIDI note of lane 0. Lanes 0 to 4 follow upwards, the note below is the open note, and +5
// and +6 force a hammer-on or a strum, so Expert runs from 95 to 102.
constexpr int kMidiBase[] = {60, 72, 84, 96};

// One event at its absolute tick. The bytes hold no delta time, since that is known only after
// sorting.
struct TimedBytes {
    uint32_t tick;
    int order; // at one tick: note offs, then meta and SysEx, then note ons
    std::string bytes;
};

std::string TrackData(std::vector<TimedBytes> events)
{
    // Sorting has to come first, as the unsigned tick difference below would wrap around on a step
    // back. It must be stable too: events with equal tick and order, such as the start and end of
    // a tap, keep the order in which they were added.
    std::stable_sort(events.begin(), events.end(), [](const TimedBytes& a, const TimedBytes& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::string data;
    uint32_t tick = 0;
    for (const TimedBytes& event : events) {
        // Each event stores its distance from the one before: ticks 768 and 832 are written as 768
        // and 64.
        PutVariableLength(data, event.tick - tick);
        tick = event.tick;
        data += event.bytes;
    }
    PutVariableLength(data, 0);
    // The end-of-track mark contains a zero byte, hence the explicit length.
    data += std::string("\xFF\x2F\x00", 3);
    return data;
}

std::string Meta(uint8_t type, const std::string& payload)
{
    std::string bytes = {char(0xFF), char(type)};
    PutVariableLength(bytes, uint32_t(payload.size()));
    return bytes + payload;
}

// Builds the message that switches a modifier on or off for one difficulty. The length counts the
// closing 0xF7 as well, so it is 8.
std::string SysEx(uint8_t difficulty, uint8_t modifier, bool start)
{
    std::string payload = {'P', 'S', '\0', '\0', char(difficulty), char(modifier), char(start ? 1 : 0), char(0xF7)};
    std::string bytes = {char(0xF0)};
    PutVariableLength(bytes, uint32_t(payload.size()));
    return bytes + payload;
}

void AddNote(std::vector<TimedBytes>& events, uint32_t tick, uint32_t length, int note)
{
    events.push_back({tick, 2, {char(0x90), char(note), char(100)}});
    // A gem without a sustain still needs a note off after its note on, so it lasts one tick: a
    // gem at 832 ends at 833. Order 0 puts the end of a note ahead of a new start of the same note
    // at that tick.
    events.push_back({tick + std::max<uint32_t>(length, 1), 0, {char(0x80), char(note), char(0)}});
}

void AddInstrumentEvents(std::vector<TimedBytes>& events, const DifficultyTrack (&tracks)[songs::kDifficultyCount],
                         MidiStyle style)
{
    // Without SysEx an open note is written as the note below green, and this text event announces
    // that use to the reader.
    if (!style.opensBySysEx)
        events.push_back({0, 1, Meta(0x01, "[ENHANCED_OPENS]")});
    for (int d = 0; d < songs::kDifficultyCount; ++d) {
        for (const Gem& gem : tracks[d].gems) {
            if (gem.lane != songs::kOpenLane) {
                AddNote(events, gem.tick, gem.length, kMidiBase[d] + gem.lane);
            } else if (style.opensBySysEx) {
                // With SysEx an open note is a green note marked as open. The start message has a
                // lower order than the note on, so it comes first at the shared tick; the end
                // follows one tick later.
                AddNote(events, gem.tick, gem.length, kMidiBase[d]);
                events.push_back({gem.tick, 1, SysEx(uint8_t(d), 0x01, true)});
                events.push_back({gem.tick + 1, 1, SysEx(uint8_t(d), 0x01, false)});
            } else {
                AddNote(events, gem.tick, gem.length, kMidiBase[d] - 1);
            }
        }
        for (const Modifier& modifier : tracks[d].modifiers) {
            switch (modifier.mark) {
            case Mark::ForceHopo: AddNote(events, modifier.tick, 1, kMidiBase[d] + 5); break;
            case Mark::ForceStrum: AddNote(events, modifier.tick, 1, kMidiBase[d] + 6); break;
            case Mark::Tap:
                if (style.tapsBySysEx) {
                    // Start and end share one tick and both precede the note on, so the reader has
                    // to let this empty span cover the notes at its own tick.
                    events.push_back({modifier.tick, 1, SysEx(uint8_t(d), 0x04, true)});
                    events.push_back({modifier.tick, 1, SysEx(uint8_t(d), 0x04, false)});
                } else {
                    AddNote(events, modifier.tick, 1, 104); // the tap note holds for every difficulty
                }
                break;
            }
        }
    }
}

void WriteChartTrack(std::ostringstream& out, const std::string& section, const DifficultyTrack& track)
{
    // An unused difficulty gets no section at all, not an empty one.
    if (track.gems.empty())
        return;
    struct Line {
        uint32_t tick;
        std::string text;
    };
    std::vector<Line> lines;
    // An open note is written as lane 7 in a .chart.
    for (const Gem& gem : track.gems)
        lines.push_back({gem.tick, "N " + std::to_string(gem.lane == songs::kOpenLane ? 7 : gem.lane) + " " +
                                       std::to_string(gem.length)});
    // A forced note has a single code, N 5, which turns the natural state round. Whether ForceHopo
    // or ForceStrum comes out therefore depends on the distance to the note before, and the song
    // must use the mark that differs from the natural state.
    for (const Modifier& modifier : track.modifiers)
        lines.push_back({modifier.tick, modifier.mark == Mark::Tap ? "N 6 0" : "N 5 0"});
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.tick < b.tick; });
    out << "[" << section << "]\n{\n";
    for (const Line& line : lines)
        out << "  " << line.tick << " = " << line.text << "\n";
    out << "}\n";
}

} // namespace

// Writes a number as MIDI does, in groups of seven bits with the highest first and the top bit set
// on all bytes but the last: 768 = 6 * 128 becomes 86 00.
void PutVariableLength(std::string& out, uint32_t value)
{
    // Five groups of seven bits are enough for 32 bits.
    char groups[5];
    int count = 0;
    // The loop runs at least once, so that 0 is written as one zero byte.
    do {
        groups[count++] = char(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 0) {
        --count;
        out += char(groups[count] | (count > 0 ? 0x80 : 0));
    }
}

std::string MidiChunk(const char* type, const std::string& data)
{
    // Takes exactly four characters, so the type must not be shorter. The length that follows has
    // its highest byte first.
    std::string chunk(type, 4);
    const uint32_t size = uint32_t(data.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk += char(size >> shift & 0xFF);
    return chunk + data;
}

std::string MidiHeader(uint16_t format, uint16_t tracks, uint16_t division)
{
    std::string data = {char(format >> 8), char(format & 0xFF), char(tracks >> 8), char(tracks & 0xFF),
                        char(division >> 8), char(division & 0xFF)};
    return MidiChunk("MThd", data);
}

std::string ChartText(const Song& song)
{
    std::ostringstream out;
    out << "[Song]\n{\n  Name = \"" << song.name << "\"\n  Resolution = " << song.resolution << "\n}\n";
    out << "[SyncTrack]\n{\n";
    for (const songs::TimeSignature& signature : song.signatures) {
        int exponent = 0;
        // Finds the power of two for the denominator: 8 gives 3. A denominator that is no power of
        // two would be rounded up to the next one.
        while ((1u << exponent) < signature.denominator)
            ++exponent;
        out << "  " << signature.tick << " = TS " << signature.numerator << " " << exponent << "\n";
    }
    // A .chart holds the tempo in thousandths of a bpm: 60000000000 / 500000 = 120000, which is
    // 120 bpm. The division drops any remainder, so a tempo that does not divide evenly differs
    // slightly from the one in the .mid.
    for (const Tempo& tempo : song.tempos)
        out << "  " << tempo.tick << " = B " << uint64_t(60000000000ull / tempo.microsPerQuarter) << "\n";
    out << "}\n[Events]\n{\n";
    for (const songs::TextEvent& event : song.events)
        out << "  " << event.tick << " = E \"" << event.text << "\"\n";
    out << "}\n";
    for (int d = 0; d < songs::kDifficultyCount; ++d) {
        WriteChartTrack(out, std::string(kChartDifficulty[d]) + "Single", song.guitar[d]);
        WriteChartTrack(out, std::string(kChartDifficulty[d]) + "DoubleBass", song.bass[d]);
    }
    return out.str();
}

std::string MidiBytes(const Song& song, MidiStyle style)
{
    std::vector<TimedBytes> tempo;
    // The tempo goes into three bytes, highest first: 500000 is 07 A1 20. Values from 1 << 24 on
    // do not fit.
    for (const Tempo& t : song.tempos)
        tempo.push_back({t.tick, 1, Meta(0x51, {char(t.microsPerQuarter >> 16), char(t.microsPerQuarter >> 8 & 0xFF),
                                                char(t.microsPerQuarter & 0xFF)})});
    for (const songs::TimeSignature& s : song.signatures) {
        int exponent = 0;
        while ((1u << exponent) < s.denominator)
            ++exponent;
        tempo.push_back({s.tick, 1, Meta(0x58, {char(s.numerator), char(exponent), 24, 8})});
    }
    // The name has to stay the first entry, because format 0 below skips exactly one.
    std::vector<TimedBytes> guitar = {{0, 1, Meta(0x03, "PART GUITAR")}};
    AddInstrumentEvents(guitar, song.guitar, style);
    std::vector<TimedBytes> bass = {{0, 1, Meta(0x03, "PART BASS")}};
    AddInstrumentEvents(bass, song.bass, style);
    std::vector<TimedBytes> events = {{0, 1, Meta(0x03, "EVENTS")}};
    for (const songs::TextEvent& event : song.events)
        events.push_back({event.tick, 1, Meta(0x01, event.text)});

    if (style.format == 0) {
        std::vector<TimedBytes> all = tempo;
        // Format 0 has a single track, so tempo and guitar are merged and TrackData puts them in
        // order. It carries no track name, no bass and no section events.
        all.insert(all.end(), guitar.begin() + 1, guitar.end());
        return MidiHeader(0, 1, uint16_t(song.resolution)) + MidiChunk("MTrk", TrackData(all));
    }
    // The track count in the header must match the chunks that follow; a further track needs both
    // changed.
    return MidiHeader(1, 4, uint16_t(song.resolution)) + MidiChunk("MTrk", TrackData(tempo)) +
           MidiChunk("MTrk", TrackData(guitar)) + MidiChunk("MTrk", TrackData(bass)) +
           MidiChunk("MTrk", TrackData(events));
}

bool WriteFile(const std::string& path, const std::string& bytes)
{
    // Binary mode keeps line ends and MIDI bytes as they are. The folder must already exist, since
    // opening a file does not create it; a failed open makes the result false.
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

// The tests repeat this song's ticks, its 15 guitar gems per difficulty, its 3 signatures and its
// 3 sections, so a change here has to be carried over to them.
Song EveryNoteKindSong()
{
    Song song;
    song.resolution = 192;
    // 120 bpm, 60 bpm from the third bar, 150 bpm from the fifth.
    song.tempos = {{0, 500000}, {1536, 1000000}, {3072, 400000}};
    song.signatures = {{0, 4, 4}, {1536, 3, 4}, {2112, 7, 8}};
    song.events = {{0, "[section Intro]"}, {1536, "[section_Verse]"}, {3072, "[prc_Chorus]"}, {4608, "[end]"}};
    for (int d = 0; d < songs::kDifficultyCount; ++d) {
        DifficultyTrack& track = song.guitar[d];
        // The shift of 8 ticks per difficulty shows up mixed-up tracks, and it keeps the tap notes
        // apart: note 104 holds for all difficulties, and at 3072, 3080, 3088 and 3096 it meets a
        // gem of one difficulty each.
        const uint32_t base = uint32_t(d) * 8; // every difficulty a little different
        track.gems = {
            {768 + base, 0},                       // strum (first note)
            {832 + base, 1},                       // natural hammer-on: 64 ticks, another lane
            {896 + base, 1},                       // same lane: strum
            {960 + base, 2}, {960 + base, 4},      // chord: strum
            {1152 + base, 3},                      // far: strum, forced to a hammer-on below
            {1200 + base, 2},                      // natural hammer-on, forced to a strum below
            {1536 + base, songs::kOpenLane, 192},         // open note with a sustain
            {1600 + base, 1},                      // natural hammer-on from the open note
            {1920 + base, 1, 384}, {1920 + base, 3, 96}, // disjoint chord
            {2400 + base, 0, 768},                 // a long sustain ...
            {2592 + base, 2},                      // ... under which another note starts
            {3072 + base, 4},                      // tap
            {3456 + base, 0, 40},                  // a short sustain (.mid cuts it)
        };
        // Each mark must lie on the tick of the gem it changes, so the same shift is added here.
        track.modifiers = {{1152 + base, Mark::ForceHopo}, {1200 + base, Mark::ForceStrum}, {3072 + base, Mark::Tap}};
    }
    // Only Expert has bass gems, which leaves the other bass difficulties to show how an absent
    // track is read.
    song.bass[3].gems = {{768, 0}, {1536, 2, 192}};
    return song;
}

} // namespace songtest
