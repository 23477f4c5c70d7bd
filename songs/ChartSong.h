#pragma once
// A five-fret chart as both readers (notes.chart and notes.mid) deliver it, in ticks: the tempo
// map, the time signatures, the global text events and per instrument and difficulty the
// notes grouped by tick with their modifiers. The note rules (NoteRules.h) turn one track into
// the notes the game plays.
#include "songs/TempoMap.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace songs {

enum class Instrument { Guitar, GuitarCoop, Rhythm, Bass, Keys };
constexpr int kInstrumentCount = 5;
enum class Difficulty { Easy, Medium, Hard, Expert };
constexpr int kDifficultyCount = 4;

constexpr int kFretLanes = 5;
constexpr int kOpenLane = 5; // the open note: a strum with no fret held
constexpr int kGemLanes = 6;

// How a chord's strum or hammer-on state is set apart from the natural one.
enum class Forcing : uint8_t {
    None,
    Flip,  // .chart: the natural state inverted
    Hopo,  // .mid: a hammer-on whatever the natural state
    Strum, // .mid: a strum whatever the natural state
};

// Every gem starting at one tick.
struct ChartChord {
    uint32_t tick = 0;
    uint8_t lanes = 0; // bit i: lane i (kOpenLane for the open note)
    std::array<uint32_t, kGemLanes> length{}; // sustain of each lane in ticks, 0 for none
    Forcing forcing = Forcing::None;
    bool tap = false;

    bool Has(int lane) const { return (lanes >> lane & 1) != 0; }
    int GemCount() const;
};

struct ChartTrack {
    std::vector<ChartChord> chords; // increasing ticks, one entry per tick
    bool Empty() const { return chords.empty(); }
    int GemCount() const;
};

struct TimeSignature {
    uint32_t tick = 0;
    uint32_t numerator = 4;
    uint32_t denominator = 4;
};

struct TextEvent {
    uint32_t tick = 0;
    std::string text;
};

enum class ChartFormat { Chart, Midi };

struct ChartSong {
    ChartFormat format = ChartFormat::Chart;
    uint32_t resolution = 192;
    TempoMap tempo;
    std::vector<TimeSignature> signatures;
    std::vector<TextEvent> events; // [Events] / the EVENTS track; sections are among them
    std::array<std::array<ChartTrack, kDifficultyCount>, kInstrumentCount> tracks;
    // [Song] metadata of a .chart (a song.ini overrides it); empty for .mid.
    std::string name, artist, album, genre, year, charter;
    // [Song] Offset of a .chart: the audio starts this many seconds sooner, so the notes lie
    // that much later in the music (song.ini's delay, when given, holds instead).
    double audioOffsetSeconds = 0.0;

    ChartTrack& Track(Instrument instrument, Difficulty difficulty)
    {
        return tracks[static_cast<int>(instrument)][static_cast<int>(difficulty)];
    }
    const ChartTrack& Track(Instrument instrument, Difficulty difficulty) const
    {
        return tracks[static_cast<int>(instrument)][static_cast<int>(difficulty)];
    }
    // Seconds of the last tick the chart uses: the end of the last sustain or the last event.
    double LengthSeconds() const;
    // The section names of the events ("section X", "section_X", "prc_X"), with their ticks.
    std::vector<TextEvent> Sections() const;
};

// The result of a reader: the song, or why it could not be read.
struct ChartReadResult {
    bool ok = false;
    std::string error;
    ChartSong song;
};

// Collects gems and modifiers by tick while a reader walks its file; Finish sorts, merges the
// gems of one tick into a chord and applies what the chord's modifiers say.
class ChartTrackBuilder {
public:
    void AddGem(uint32_t tick, int lane, uint32_t length);
    void SetForcing(uint32_t tick, Forcing forcing);
    void SetTap(uint32_t tick);
    // Ticks in [start, end) (or only start for a zero-length range) become taps or forced.
    void SetTapRange(uint32_t start, uint32_t end, bool inclusiveEnd);
    void SetForcingRange(uint32_t start, uint32_t end, Forcing forcing);
    // Fret gems inside [start, end) become the open note.
    void SetOpenRange(uint32_t start, uint32_t end);
    ChartTrack Finish();

private:
    struct Gem {
        uint32_t tick;
        int lane;
        uint32_t length;
    };
    struct Mark {
        uint32_t start;
        uint32_t end; // exclusive, except for a point mark where end == start
        int kind;     // 0 tap, 1 open, 2 + Forcing
    };
    std::vector<Gem> gems;
    std::vector<Mark> marks;
};

} // namespace songs
