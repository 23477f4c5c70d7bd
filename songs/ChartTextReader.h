#pragma once
// notes.chart: the text chart. Read: [Song] (Resolution and the names), [SyncTrack] (B tempos
// in thousandths of a beat a minute, TS time signatures; A anchors are ignored), [Events]
// (E texts) and the five-fret tracks [<Difficulty><Instrument>] for Single, DoubleGuitar,
// DoubleRhythm, DoubleBass and Keyboard: N 0..4 frets, N 7 open, N 5 strum/hammer-on flip,
// N 6 tap. Other sections, star power and local events are skipped. Bounded by the input:
// more than kMaxChartBytes is refused.
#include "songs/ChartSong.h"

#include <string_view>

namespace songs {

constexpr size_t kMaxChartBytes = 16u << 20;

ChartReadResult ReadChartText(std::string_view bytes);

} // namespace songs
