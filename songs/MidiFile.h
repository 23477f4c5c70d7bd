#pragma once
// A Standard MIDI File (format 0 or 1, ticks per quarter note) read into tracks of absolute-
// tick events. Bounded by the bytes: variable-length numbers stop at 4 bytes, every length is
// checked against what is left, and the first thing that does not fit refuses the file with a
// reason. Running status is kept across meta and SysEx events, as some chart tools write it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace songs {

constexpr size_t kMaxMidiBytes = 8u << 20;

struct MidiEvent {
    enum class Kind : uint8_t { NoteOn, NoteOff, Meta, SysEx, Other };
    uint32_t tick = 0;
    Kind kind = Kind::Other;
    uint8_t channel = 0;
    uint8_t note = 0;     // NoteOn/NoteOff
    uint8_t velocity = 0; // NoteOn (a Note On of velocity 0 is read as NoteOff)
    uint8_t metaType = 0; // Meta
    std::string data;     // Meta and SysEx payload (SysEx without its F0)
};

struct MidiTrack {
    std::string name; // the first track-name meta event
    std::vector<MidiEvent> events; // file order, ticks not decreasing
};

struct MidiFile {
    uint16_t format = 1;
    uint16_t resolution = 480; // ticks per quarter note
    std::vector<MidiTrack> tracks;
};

struct MidiReadResult {
    bool ok = false;
    std::string error;
    MidiFile file;
};

MidiReadResult ReadMidiFile(std::string_view bytes);

} // namespace songs
