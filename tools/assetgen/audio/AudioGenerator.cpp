// The sound of the asset pack: every song of data-src/songs.txt (music and its three charts,
// from data-src/songs/<id>.txt), the other music pieces of data-src/songs/music.txt, and the
// sound effects. The pieces are independent, so they render on several threads.
#include "Generator.h"
#include "audio/AudioFile.h"
#include "audio/ChartFile.h"
#include "audio/MusicRenderer.h"
#include "audio/Performance.h"
#include "audio/effects/SoundEffects.h"
#include "common/Parallel.h"
#include "common/SongList.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

namespace audio {
namespace {

const char* const kDifficultyNames[] = {"Easy", "Medium", "Hard"};

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("cannot open " + path.string());
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

Performance PerformScoreFile(const std::filesystem::path& path)
{
    return Perform(ParseScore(ReadText(path), path.filename().string()));
}

void RenderSong(const AssetContext& context, const SongEntry& song)
{
    const Performance performance = PerformScoreFile(context.sourceDir / "songs" / (song.id + ".txt"));
    WriteAudioFile(context.dataDir / song.musicPath, RenderMusic(performance));
    // The header names the bar, so that the result pages can cut the song into sections.
    char bar[32];
    std::snprintf(bar, sizeof bar, "bar %.3f ms", performance.settings.BarSeconds() * 1000.0);
    for (int d = 0; d < 3; ++d)
        WriteChartFile(context.dataDir / song.chartPaths[d], BuildChart(performance, static_cast<Difficulty>(d)),
                       std::string("Bardwyn chart; ") + bar + ": " + song.title + " (" + kDifficultyNames[d] + ")");
}

// data-src/songs/music.txt: "score | music file" per line, '#' comments.
std::vector<std::pair<std::string, std::string>> ReadMusicList(const std::filesystem::path& path)
{
    std::vector<std::pair<std::string, std::string>> pieces;
    std::istringstream lines(ReadText(path));
    std::string line;
    while (std::getline(lines, line)) {
        line = StripComment(line);
        const size_t bar = line.find('|');
        if (bar == std::string::npos)
            continue;
        auto trim = [](std::string text) {
            const size_t first = text.find_first_not_of(" \t");
            const size_t last = text.find_last_not_of(" \t\r");
            return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
        };
        pieces.emplace_back(trim(line.substr(0, bar)), trim(line.substr(bar + 1)));
    }
    return pieces;
}

void GenerateAudio(const AssetContext& context)
{
    std::vector<std::function<void()>> jobs;
    for (const SongEntry& song : ReadSongList(context.sourceDir))
        jobs.push_back([&context, song] { RenderSong(context, song); });
    for (const auto& piece : ReadMusicList(context.sourceDir / "songs" / "music.txt"))
        jobs.push_back([&context, score = piece.first, file = piece.second] {
            WriteAudioFile(context.dataDir / file, RenderMusic(PerformScoreFile(context.sourceDir / "songs" / score)));
        });
    for (const SoundEffect& effect : AllSoundEffects())
        jobs.push_back([&context, effect] { WriteAudioFile(context.dataDir / effect.path, effect.make()); });
    RunJobs(jobs);
}

const AssetGenerator registration("audio", GenerateAudio);

} // namespace
} // namespace audio
