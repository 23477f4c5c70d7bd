// Load time of a song folder with a 10-minute, 5,000-note chart, as .chart and as .mid: the
// folder read (song.ini, chart, stem list), the note rules and the notes made ready for the
// note track. Prints the median of 21 loads of each.
//
// Usage: bench_song_folder_load
#include "game/SongFolderPlay.h"
#include "songs/SongWriters.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kNotes = 5000;
constexpr double kSongSeconds = 600.0;
constexpr int kRuns = 21;

// 5,000 notes over ten minutes at 120 bpm with a tempo change every 32 bars: singles, chords,
// sustains, forced notes, taps and open notes on every difficulty.
songtest::Song LongSong()
{
    songtest::Song song;
    song.resolution = 480;
    const uint32_t lastTick = uint32_t(kSongSeconds * 2.0 * song.resolution);
    song.tempos.clear();
    for (uint32_t tick = 0; tick < lastTick; tick += 32 * 4 * 480)
        song.tempos.push_back({tick, (tick / (32 * 4 * 480)) % 2 == 0 ? 500000u : 480000u});
    const uint32_t step = lastTick / kNotes;
    for (int d = 0; d < songs::kDifficultyCount; ++d) {
        songtest::DifficultyTrack& track = song.guitar[d];
        for (int i = 0; i < kNotes; ++i) {
            const uint32_t tick = uint32_t(i) * step;
            const int lane = i % 7 == 6 ? songs::kOpenLane : i % 5;
            track.gems.push_back({tick, lane, i % 9 == 0 ? step * 3 : 0});
            if (i % 11 == 0 && lane != songs::kOpenLane)
                track.gems.push_back({tick, (lane + 2) % 5, 0});
            if (i % 13 == 0)
                track.modifiers.push_back({tick, i % 2 ? songtest::Mark::ForceHopo : songtest::Mark::Tap});
        }
    }
    return song;
}

double MedianLoadMs(const fs::path& folder, int& notes)
{
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        std::string message;
        const auto play = PrepareSongFolder(folder.string(), songs::Difficulty::Expert, message);
        const auto end = std::chrono::steady_clock::now();
        if (!play) {
            std::printf("cannot load: %s\n", message.c_str());
            return -1.0;
        }
        notes = int(play->notes.size());
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main()
{
    const fs::path folder = fs::temp_directory_path() / ("bardwyn-bench-song-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const songtest::Song song = LongSong();
    songtest::WriteFile((folder / "song.ini").string(), "[song]\nname = Long\n");
    songtest::WriteFile((folder / "song.ogg").string(), "stem");
    for (const bool midi : {false, true}) {
        fs::remove(folder / "notes.chart");
        fs::remove(folder / "notes.mid");
        const std::string bytes = midi ? songtest::MidiBytes(song) : songtest::ChartText(song);
        songtest::WriteFile((folder / (midi ? "notes.mid" : "notes.chart")).string(), bytes);
        int notes = 0;
        const double ms = MedianLoadMs(folder, notes);
        std::printf("%s: %zu bytes, all four difficulties, %d Expert notes: load %.2f ms (median of %d; target < 100 ms)\n",
                    midi ? "notes.mid" : "notes.chart", bytes.size(), notes, ms, kRuns);
    }
    fs::remove_all(folder);
    return 0;
}
