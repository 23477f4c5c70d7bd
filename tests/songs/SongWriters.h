#pragma once
// A small song written as notes.chart text or as notes.mid bytes, for the song-folder tests:
// the same song both ways, so that the two readers can be held against each other.
#include "songs/ChartSong.h"

#include <cstdint>
#include <string>
#include <vector>

namespace songtest {

struct Gem {
    uint32_t tick;
    int lane; // 0..4, songs::kOpenLane for the open note
    uint32_t length = 0;
};

enum class Mark { ForceHopo, ForceStrum, Tap };

// Forcing is written as .chart's flip, so a test forces a note to the opposite of its natural
// state; in .mid it becomes the forced state itself.
struct Modifier {
    uint32_t tick;
    Mark mark;
};

struct DifficultyTrack {
    std::vector<Gem> gems;
    std::vector<Modifier> modifiers;
};

struct Tempo {
    uint32_t tick;
    uint32_t microsPerQuarter; // chosen so that thousandths of a bpm are exact as well
};

struct Song {
    uint32_t resolution = 192;
    std::vector<Tempo> tempos = {{0, 500000}};
    std::vector<songs::TimeSignature> signatures = {{0, 4, 4}};
    std::vector<songs::TextEvent> events;
    DifficultyTrack guitar[songs::kDifficultyCount];
    DifficultyTrack bass[songs::kDifficultyCount];
    std::string name = "Test Song";
};

// notes.chart text.
std::string ChartText(const Song& song);

struct MidiStyle {
    int format = 1;
    bool opensBySysEx = true; // else the note below each range, after [ENHANCED_OPENS]
    bool tapsBySysEx = true;  // else note 104
};
// notes.mid bytes.
std::string MidiBytes(const Song& song, MidiStyle style = {});

// Big-endian and variable-length helpers for hand-made MIDI bytes.
void PutVariableLength(std::string& out, uint32_t value);
std::string MidiChunk(const char* type, const std::string& data);
std::string MidiHeader(uint16_t format, uint16_t tracks, uint16_t division);

// Writes bytes to path (creating it); false on failure.
bool WriteFile(const std::string& path, const std::string& bytes);

// A song with every note kind on every difficulty: tempo changes, chords, a natural and a
// forced hammer-on and strum, taps, open notes, sustains, a disjoint chord and an extended
// sustain.
Song EveryNoteKindSong();

} // namespace songtest
