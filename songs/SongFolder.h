#pragma once
// A song folder as players keep them: song.ini, notes.mid or notes.chart, and audio stems named
// song, guitar, rhythm, bass, keys, drums, drums_1..4, vocals, vocals_1..2, crowd (and preview,
// which is not played) in .ogg, .opus, .mp3 or .wav. Loading reads the metadata and the whole
// chart; a folder that cannot be played is refused with the file and the reason.
#include "songs/ChartSong.h"
#include "songs/NoteRules.h"
#include "songs/SongIni.h"

#include <cstdint>
#include <string>
#include <vector>

namespace songs {

struct SongStem {
    std::string name; // "song", "guitar", "drums_1", ...
    std::string path;
};

// What a library needs to list a song without playing it.
struct SongSummary {
    std::string name, artist, album, genre, year, charter; // for display (rich-text tags removed)
    double lengthSeconds = 0.0;
    uint64_t chartHash = 0; // FNV-1a of the chart file's bytes
    std::array<std::array<int, kDifficultyCount>, kInstrumentCount> gemCounts{};
};

struct SongFolder {
    std::string folder;
    std::string chartPath;
    SongIni ini;
    ChartSong chart;
    std::vector<SongStem> stems; // the stems to play, in the order of the reserved names
    SongSummary summary;
    NoteRuleSettings rules;
};

struct SongFolderResult {
    bool ok = false;
    std::string file;  // the file the error is about
    std::string error; // why it cannot be played
    SongFolder song;

    // "FILE: reason" for the player.
    std::string Message() const;
};

// Reads song.ini (optional), the chart and the list of stems of the folder.
SongFolderResult LoadSongFolder(const std::string& folder);

// The chart file of the folder: notes.mid, then notes.chart, then another .chart (one marked
// [Y] or [F] before the others). Empty when there is none.
std::string FindChartFile(const std::string& folder);

// The stems present in the folder, in the order of the reserved names; the single drums and
// vocals stems are left out where numbered ones exist.
std::vector<SongStem> FindStems(const std::string& folder);

uint64_t Fnv1a64(std::string_view bytes);

} // namespace songs
