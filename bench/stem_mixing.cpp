// A ten-minute song of eight stems played whole through the music engine on the test device
// (the manual clock, so the mixing runs on this thread as fast as it can): the mixer's CPU time
// per second of music and the process's memory while it plays.
// Usage: bench_stem_mixing [FORMAT...]   FORMAT: opus (48 kHz, resampled), ogg, flac, wav;
// default opus and ogg. The stems are written first, into a temporary folder.
#include "bench/ProcessStatus.h"
#include "media/SoundManager.h"
#include "media/StemFiles.h"
#include "platform/Audio.h"
#include "platform/Clock.h"

#include <ctime>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each chosen format gets one run of Measure: it writes synthetic stems to a folder of its own,
// opens them as a single music stream, steps the clock through the song and prints what that cost.
// CPU and wall times are differences between two readings, so work added between a pair is charged
// to that figure. The manual clock has to be on before the first run, because the playing loop
// advances time by hand. The folder is removed at the end even when the stems could not be
// written.
constexpr int kStems = 8;
constexpr int kSongSeconds = 600;
const char* const kStemNames[kStems] = {"song", "guitar", "rhythm", "bass", "keys", "drums_1", "vocals_1", "crowd"};

struct Format {
    const char* name;
    const char* extension;
    int format;
    int rate;
};
constexpr Format kFormats[] = {
    {"opus", ".opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000},
    {"ogg", ".ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100},
    {"flac", ".flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100},
    {"wav", ".wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100},
};

// Counts the calling thread's CPU time only, so work done on another thread does not show. Callers
// subtract two readings.
double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Music a codec has to work for: a chord of its own per stem and a little noise.
std::vector<std::string> WriteStems(const fs::path& folder, const Format& format)
{
    std::vector<std::string> paths;
    for (int stem = 0; stem < kStems; ++stem) {
        const std::string path = (folder / (std::string(kStemNames[stem]) + format.extension)).string();
        // A fixed seed per stem gives the same noise on every run, yet a different sequence in
        // each stem.
        std::minstd_rand noise(static_cast<unsigned>(stem + 1));
        const double base = 110.0 * (stem + 1);
        const double rate = format.rate;
        const bool written = fixtures::WriteSoundFile(
            path, format.format, format.rate, static_cast<size_t>(kSongSeconds) * static_cast<size_t>(format.rate), [&](size_t frame) {
                const double t = static_cast<double>(frame) / rate;
                const double tone = std::sin(2 * M_PI * base * t) + 0.5 * std::sin(2 * M_PI * base * 1.5 * t) +
                                    0.25 * std::sin(2 * M_PI * base * 2.01 * t);
                // The remainder, 0 to 2000, maps to -1 to 1. The tone stays within 1.75, so a
                // sample stays within 0.03 * 1.75 + 0.005 = 0.0575, and eight stems added together
                // within 0.46, short of clipping.
                return static_cast<float>(0.03 * tone + 0.005 * (static_cast<double>(noise() % 2001) / 1000.0 - 1.0));
            });
        // An empty list makes Measure skip the playing, since its size is not kStems.
        if (!written) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return {};
        }
        paths.push_back(path);
    }
    return paths;
}

// On Linux, writing 5 here sets the peak resident size back to the current one, so VmHWM covers
// this format alone and not the ones run before it.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

void Measure(const Format& format)
{
    const fs::path folder = fs::temp_directory_path() / ("bardwyn-bench-stems-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const auto writeStart = std::chrono::steady_clock::now();
    const std::vector<std::string> paths = WriteStems(folder, format);
    const double writeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - writeStart).count();
    uintmax_t bytes = 0;
    for (const std::string& path : paths)
        bytes += fs::file_size(path);
    if (paths.size() == static_cast<size_t>(kStems)) {
        ResetPeakMemory();
        const double rssBefore = StatusMegabytes("VmRSS");
        const double cpuOpen = ThreadCpuSeconds();
        platform::MusicStreamPtr song = platform::OpenMusicStems(paths);
        const double openMs = (ThreadCpuSeconds() - cpuOpen) * 1000.0;
        const double rssOpen = StatusMegabytes("VmRSS");
        // Fewer than kStems here means the figures cover a lighter mix than the one intended.
        const int readable = platform::StemCount(song.get());
        double rssMax = rssOpen;
        const double cpuStart = ThreadCpuSeconds();
        const auto wallStart = std::chrono::steady_clock::now();
        platform::PlayMusic(song.get(), false, false);
        for (int second = 0; second < kSongSeconds; ++second) {
            platform::AdvanceManualClock(1.0);
            platform::UpdateAudio();
            // Sixty samples, at seconds 0, 10 and so on to 590; a short rise between them can
            // appear only in VmHWM.
            if (second % 10 == 0)
                rssMax = std::max(rssMax, StatusMegabytes("VmRSS"));
        }
        const double cpu = ThreadCpuSeconds() - cpuStart;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        // Read while the stream is still held; the reset below lets it go.
        const double position = platform::MusicPositionSeconds();
        song.reset();
        std::printf("%-5s %d stems x %d s (%.1f MB of files, written in %.0f s), %d of them readable\n", format.name,
                    kStems, kSongSeconds, static_cast<double>(bytes) / 1e6, writeSeconds, readable);
        // With 6 s of CPU for the 600 s song this prints 10 ms per second of music, or 1 % of a
        // core.
        std::printf("      open: %.1f ms CPU; mixing: %.2f ms CPU per second of music (%.2f %% of one core), "
                    "%.1f s CPU / %.1f s wall for the song; position at the end %.3f s\n",
                    openMs, cpu * 1000.0 / kSongSeconds, cpu * 100.0 / kSongSeconds, cpu, wall, position);
        std::printf("      memory: RSS %.1f MB before opening, %.1f MB open, %.1f MB at most while playing "
                    "(peak VmHWM %.1f MB): %.1f MB for the stems\n",
                    rssBefore, rssOpen, rssMax, StatusMegabytes("VmHWM"), rssMax - rssBefore);
    }
    fs::remove_all(folder);
}

} // namespace

int main(int argc, char** argv)
{
    CSoundManager::Instance(); // the device (the dummy driver when there is no sound card)
    platform::UseManualClock(true);
    std::printf("device %s at %d Hz, %d-sample buffers\n", platform::AudioDriverName().c_str(), platform::AudioSampleRate(),
                platform::MixerBufferSamples());
    // Formats run in the order given, and a name given twice runs twice.
    std::vector<const Format*> chosen;
    for (int i = 1; i < argc; ++i)
        for (const Format& format : kFormats)
            if (std::strcmp(argv[i], format.name) == 0)
                chosen.push_back(&format);
    if (argc == 1)
        chosen = {&kFormats[0], &kFormats[1]};
    for (const Format* format : chosen)
        Measure(*format);
    platform::UseManualClock(false);
    return 0;
}
