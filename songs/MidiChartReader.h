#pragma once
// notes.mid: the MIDI chart. Read: the tempo map and time signatures of the first track (of
// the only track in format 0), the texts of the EVENTS track, and the five-fret tracks
// PART GUITAR (or T1 GEMS), PART GUITAR COOP, PART RHYTHM, PART BASS and PART KEYS: per
// difficulty the five frets (Easy 60, Medium 72, Hard 84, Expert 96 up), forced hammer-on
// (+5) and strum (+6), open notes from the open SysEx phrase or, after [ENHANCED_OPENS], the
// note below each range; taps from the tap SysEx phrase or note 104. Star power, solos, trills,
// big rock endings and animation notes are skipped.
#include "songs/ChartSong.h"
#include "songs/MidiFile.h"

#include <string_view>

namespace songs {

ChartReadResult ReadMidiChart(std::string_view bytes);
ChartReadResult ChartFromMidi(const MidiFile& file);

} // namespace songs
