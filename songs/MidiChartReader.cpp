/*
 * Turns a parsed MIDI file into a ChartSong. ReadMidiChart parses the bytes and passes on the
 * parser's error, or hands the file to ChartFromMidi, which takes tempos and signatures from the
 * first track and then goes through all tracks by name. An instrument track is read by
 * ReadFiveFretTrack, which gathers its notes and then its SysEx phrases in one builder per
 * difficulty and calls Finish last. ForEachNoteSpan relies on note numbers below 128 and on ticks
 * that do not decrease, both of which the MIDI reader provides.
 */
#include "songs/MidiChartReader.h"

#include "songs/TextDecoding.h"

#include <map>
#include <optional>

namespace songs {

namespace {

struct TrackName {
    std::string_view name;
    Instrument instrument;
};
constexpr TrackName kTracks[] = {
    {"PART GUITAR", Instrument::Guitar}, {"T1 GEMS", Instrument::Guitar},
    {"PART GUITAR COOP", Instrument::GuitarCoop}, {"PART RHYTHM", Instrument::Rhythm},
    {"PART BASS", Instrument::Bass}, {"PART KEYS", Instrument::Keys},
};

// The lowest fret of each difficulty. A difficulty uses offsets -1 to 6 from its base and the
// bases are 12 apart, so a note belongs to at most one of them: 95 is -1 from Expert but 11 from
// Hard.
constexpr int kDifficultyBase[kDifficultyCount] = {60, 72, 84, 96};
constexpr int kForceHopoOffset = 5;
constexpr int kForceStrumOffset = 6;
constexpr uint8_t kTapNote = 104;

constexpr uint8_t kSysExOpen = 0x01;
constexpr uint8_t kSysExTap = 0x04;
constexpr uint8_t kSysExAllDifficulties = 0xFF;

bool IsText(const MidiEvent& event)
{
    return event.kind == MidiEvent::Kind::Meta && event.metaType >= 0x01 && event.metaType <= 0x0F;
}

// A text event without its square brackets.
std::string_view Bare(std::string_view text)
{
    text = Trim(text);
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']')
        text = text.substr(1, text.size() - 2);
    return text;
}

void ReadTempoTrack(const MidiTrack& track, std::vector<TempoChange>& tempos, std::vector<TimeSignature>& signatures)
{
    for (const MidiEvent& event : track.events) {
        if (event.kind != MidiEvent::Kind::Meta)
            continue;
        const auto* d = reinterpret_cast<const unsigned char*>(event.data.data());
        if (event.metaType == 0x51 && event.data.size() >= 3) {
            // The payload is a big-endian count of microseconds per quarter note: 07 A1 20 is
            // 500000, stored as 0.5 seconds a beat (120 BPM). A count of 0 is dropped.
            const uint32_t micros = uint32_t(d[0]) << 16 | uint32_t(d[1]) << 8 | d[2];
            if (micros > 0)
                tempos.push_back({event.tick, double(micros) * 1e-6});
        } else if (event.metaType == 0x58 && event.data.size() >= 2 && d[0] > 0 && d[1] < 31) {
            // The denominator is stored as a power of two, so the bytes 6 and 3 give 6/8. The
            // bound of 31 keeps the shift inside 32 bits.
            signatures.push_back({event.tick, d[0], 1u << d[1]});
        }
    }
}

// Pairs each Note On with the next Note Off of the same note number and hands the spans on.
template <typename OnSpan>
void ForEachNoteSpan(const MidiTrack& track, OnSpan onSpan)
{
    // Start tick of each sounding note; the channel plays no part. Spans are reported when they
    // end, so a long note can come after a shorter one that started later.
    std::optional<uint32_t> open[128];
    uint32_t lastTick = 0;
    for (const MidiEvent& event : track.events) {
        lastTick = event.tick;
        if (event.kind != MidiEvent::Kind::NoteOn && event.kind != MidiEvent::Kind::NoteOff)
            continue;
        std::optional<uint32_t>& start = open[event.note];
        // A second Note On also closes the note: On at 0, On at 100, Off at 200 gives 0-100 and
        // 100-200. An Off without an open note does nothing.
        if (start) {
            onSpan(event.note, *start, event.tick);
            start.reset();
        }
        if (event.kind == MidiEvent::Kind::NoteOn)
            start = event.tick;
    }
    // A note left sounding ends with its track.
    for (int note = 0; note < 128; ++note)
        if (open[note])
            onSpan(uint8_t(note), *open[note], lastTick);
}

void ReadFiveFretTrack(const MidiTrack& track, std::array<ChartTrack, kDifficultyCount>& out)
{
    // Needs its own pass, since the text may stand after notes whose meaning it changes.
    bool enhancedOpens = false;
    for (const MidiEvent& event : track.events)
        if (IsText(event) && Bare(event.data) == "ENHANCED_OPENS")
            enhancedOpens = true;

    ChartTrackBuilder builders[kDifficultyCount];
    ForEachNoteSpan(track, [&](uint8_t note, uint32_t start, uint32_t end) {
        if (note == kTapNote) {
            for (ChartTrackBuilder& builder : builders)
                builder.SetTapRange(start, end, false);
            return;
        }
        for (int d = 0; d < kDifficultyCount; ++d) {
            const int offset = int(note) - kDifficultyBase[d];
            if (offset >= 0 && offset < kFretLanes)
                builders[d].AddGem(start, offset, end - start);
            else if (offset == -1 && enhancedOpens)
                builders[d].AddGem(start, kOpenLane, end - start);
            else if (offset == kForceHopoOffset)
                builders[d].SetForcingRange(start, end, Forcing::Hopo);
            else if (offset == kForceStrumOffset)
                builders[d].SetForcingRange(start, end, Forcing::Strum);
        }
    });

    // 'P' 'S' 0 <type 0> <difficulty> <modifier> <1 start | 0 end>, optionally followed by F7.
    std::map<std::pair<int, uint8_t>, uint32_t> phraseStart;
    for (const MidiEvent& event : track.events) {
        const std::string& d = event.data;
        // The length is given because the marker ends in a zero byte, which a plain C string would
        // drop. The size test comes first, so d[3] to d[6] exist.
        if (event.kind != MidiEvent::Kind::SysEx || d.size() < 7 || d.compare(0, 3, std::string_view("PS\0", 3)) != 0 ||
            d[3] != 0)
            continue;
        const uint8_t difficulty = uint8_t(d[4]);
        const uint8_t modifier = uint8_t(d[5]);
        const bool start = d[6] != 0;
        if (modifier != kSysExOpen && modifier != kSysExTap)
            continue;
        for (int diff = 0; diff < kDifficultyCount; ++diff) {
            if (difficulty != diff && difficulty != kSysExAllDifficulties)
                continue;
            const auto key = std::make_pair(diff, modifier);
            if (start) {
                // emplace keeps the earlier start when a second one comes before the end. A phrase
                // that never ends sets no range.
                phraseStart.emplace(key, event.tick);
                continue;
            }
            const auto found = phraseStart.find(key);
            if (found == phraseStart.end())
                continue;
            if (modifier == kSysExTap)
                builders[diff].SetTapRange(found->second, event.tick, true);
            else
                builders[diff].SetOpenRange(found->second, event.tick);
            phraseStart.erase(found);
        }
    }
    for (int d = 0; d < kDifficultyCount; ++d)
        out[d] = builders[d].Finish();
}

} // namespace

ChartReadResult ChartFromMidi(const MidiFile& file)
{
    ChartReadResult result;
    ChartSong& song = result.song;
    song.format = ChartFormat::Midi;
    song.resolution = file.resolution;
    std::vector<TempoChange> tempos;
    // front() needs at least one track, which ReadMidiFile guarantees for a file it accepts.
    ReadTempoTrack(file.tracks.front(), tempos, song.signatures);
    song.tempo = TempoMap(file.resolution, std::move(tempos));
    // Makes sure the list begins at tick 0, so that each tick has a signature in force.
    if (song.signatures.empty() || song.signatures.front().tick != 0)
        song.signatures.insert(song.signatures.begin(), TimeSignature{});

    bool anyTrack = false;
    for (const MidiTrack& track : file.tracks) {
        if (track.name == "EVENTS") {
            for (const MidiEvent& event : track.events)
                if (IsText(event) && event.metaType != 0x03)
                    song.events.push_back({event.tick, DecodeText(event.data)});
            continue;
        }
        for (const TrackName& known : kTracks) {
            // A later track of the same instrument is read only while Easy and Expert are both
            // still empty, so the first track with such notes wins.
            if (track.name == known.name && song.tracks[int(known.instrument)][0].Empty() &&
                song.tracks[int(known.instrument)][3].Empty()) {
                ReadFiveFretTrack(track, song.tracks[int(known.instrument)]);
                anyTrack = true;
            }
        }
    }
    // A format 0 file has one track: its notes are the guitar's.
    if (file.format == 0 && !anyTrack)
        ReadFiveFretTrack(file.tracks.front(), song.tracks[int(Instrument::Guitar)]);
    // Also true for a file without playable notes; LoadSongFolder makes that check.
    result.ok = true;
    return result;
}

ChartReadResult ReadMidiChart(std::string_view bytes)
{
    MidiReadResult midi = ReadMidiFile(bytes);
    if (!midi.ok) {
        ChartReadResult result;
        result.error = midi.error;
        return result;
    }
    return ChartFromMidi(midi.file);
}

} // namespace songs
