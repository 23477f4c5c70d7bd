// Effects and music really reach the output: the manager plays into SDL's disk audio
// driver, and the samples written are checked for the tones, levels and silences expected.
#include "media/SoundManager.h"
#include "media/WavFixture.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// What one stretch of the left channel sounds like.
struct Window {
    double rms;
    double frequency; // from the zero crossings
};

std::vector<Window> Analyse(const std::string& rawPath, int rate, int channels)
{
    std::ifstream in(rawPath, std::ios::binary);
    std::vector<int16_t> samples;
    int16_t s;
    while (in.read(reinterpret_cast<char*>(&s), sizeof s))
        samples.push_back(s);
    constexpr size_t kFrames = 2048;
    std::vector<Window> windows;
    for (size_t start = 0; (start + kFrames) * channels <= samples.size(); start += kFrames) {
        double sum = 0;
        int crossings = 0;
        for (size_t i = 0; i < kFrames; ++i) {
            const int16_t v = samples[(start + i) * channels];
            sum += static_cast<double>(v) * v;
            if (i > 0 && (samples[(start + i - 1) * channels] < 0) != (v < 0))
                ++crossings;
        }
        windows.push_back({std::sqrt(sum / kFrames), crossings / 2.0 * rate / kFrames});
    }
    return windows;
}

// Waits until the driver has written `seconds` more sound to its file after what it holds
// now. The steps of a test are measured in sound written, not in wall time: a loaded machine
// only makes them take longer. False if the device stops writing for a minute.
bool WaitForOutput(const std::string& rawPath, double seconds, int rate, int channels)
{
    const auto written = [&] {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(rawPath, error);
        return error ? std::uintmax_t{0} : size;
    };
    const std::uintmax_t target =
        written() + static_cast<std::uintmax_t>(seconds * rate) * static_cast<std::uintmax_t>(channels) * sizeof(int16_t);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (written() < target) {
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "the device wrote no more than %ju of %ju bytes\n", written(), target);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

bool Near(double value, double expected, double tolerance) { return std::fabs(value - expected) <= tolerance * expected; }

// Runs in a child process of its own: the disk driver must be chosen before the device opens.
int PlayIntoDiskDriver(const std::string& dir)
{
    const std::string raw = dir + "/out.raw", music = dir + "/music.ogg";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    if (std::system(("sox -n -r 44100 -c 1 " + music + " synth 3 sine 440 vol 0.5").c_str()) != 0)
        return 2;
    fixtures::TempFile effect("effect.wav", fixtures::SineWav(3.0, 880.0, 0.5));

    CSoundManager& sounds = CSoundManager::Instance();
    if (platform::AudioDriverName() != "disk")
        return 3;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    if (format != AUDIO_S16SYS)
        return 4;

    const auto play = [&](double seconds) { return WaitForOutput(raw, seconds, rate, channels); };
    sounds.CreateSound(effect.Path(), sound::kCheer, false);
    sounds.CreateStream(music, true);
    sounds.PlaySound(sound::kCheer);
    if (!play(0.4))
        return 7;
    sounds.StopEffects();
    if (!play(0.25))
        return 7;
    sounds.SetEffectsVolume(0.35f); // the effects' level: the music keeps its own
    sounds.PlayStream();
    if (!play(0.4))
        return 7;
    sounds.PlaySound(sound::kCheer);
    sounds.StopEffects(); // the music plays on
    if (!play(0.4))
        return 7;
    sounds.Release();

    const std::vector<Window> windows = Analyse(raw, rate, channels);
    const double fullRms = 0.5 * 32767 / std::sqrt(2.0);
    enum { kEffect, kSilence, kMusic, kDone } expect = kEffect;
    size_t lastLoud = 0;
    for (size_t i = 0; i < windows.size(); ++i) {
        const Window& w = windows[i];
        if (w.rms > 200)
            lastLoud = i;
        if (expect == kEffect && Near(w.frequency, 880, 0.05) && Near(w.rms, fullRms, 0.1))
            expect = kSilence;
        else if (expect == kSilence && w.rms < 10)
            expect = kMusic;
        else if (expect == kMusic && Near(w.frequency, 440, 0.05) && Near(w.rms, fullRms, 0.1))
            expect = kDone;
    }
    if (expect != kDone) {
        std::fprintf(stderr, "stopped looking for phase %d\n", expect);
        for (const Window& w : windows)
            std::fprintf(stderr, "rms %.0f freq %.0f\n", w.rms, w.frequency);
        return 5;
    }
    if (!Near(windows[lastLoud].frequency, 440, 0.05)) {
        std::fprintf(stderr, "the last sound heard was at %.0f Hz\n", windows[lastLoud].frequency);
        return 6;
    }
    return 0;
}

TEST(SoundOutput, EffectsAndMusicReachTheDevice)
{
    if (std::system("sox --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "sox makes the ogg stream";
    const std::string dir = std::filesystem::temp_directory_path() / ("bardwyn-disk-audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(PlayIntoDiskDriver(dir)), ::testing::ExitedWithCode(0), "");
    std::filesystem::remove_all(dir);
}

} // namespace
