// A song of several stems on the test device: every stem starts on the same sample, whatever
// its format and rate, and the stems stay on their samples and with the song clock for a
// ten-minute song with a pause in it.
#include "media/SoundManager.h"
#include "media/StemFiles.h"
#include "platform/Audio.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Captures the music handed to the test device while it lives.
struct CaptureScope {
    CaptureScope() { platform::CaptureMusicOutput(&capture); }
    ~CaptureScope() { platform::CaptureMusicOutput(nullptr); }
    platform::AudioCapture capture;
};

class MusicStemsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CSoundManager& sound = CSoundManager::Instance(); // opens the device
        if (sound.IsPaused())
            sound.TogglePause();
        sound.ReleaseStream();
        sound.SetMusicVolume(1.0f);
        platform::UseManualClock(true);
        folder = fs::temp_directory_path() / ("bardwyn-stems-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        platform::UseManualClock(false);
        fs::remove_all(folder);
    }
    std::string Path(const std::string& name) const { return (folder / name).string(); }

    fs::path folder;
};

// The centre of the sound's energy in frames [first, last] of mono samples; -1 for silence.
double EnergyCentre(const std::vector<float>& samples, size_t first, size_t last)
{
    double weighted = 0.0, energy = 0.0;
    for (size_t frame = first; frame <= last && frame < samples.size(); ++frame) {
        const double value = samples[frame];
        weighted += static_cast<double>(frame) * value * value;
        energy += value * value;
    }
    return energy > 0.0 ? weighted / energy : -1.0;
}

// The lag, in frames within +-range, at which b matches a best (left channels of stereo).
int BestLag(const std::vector<float>& a, const std::vector<float>& b, int range)
{
    int best = 0;
    double bestSum = -1.0;
    const long frames = static_cast<long>(std::min(a.size(), b.size()) / 2);
    for (int lag = -range; lag <= range; ++lag) {
        double sum = 0.0;
        for (long f = std::max(0L, -long(lag)); f < frames && f + lag < frames; ++f)
            sum += static_cast<double>(a[2 * f]) * b[2 * (f + lag)];
        if (sum > bestSum) {
            bestSum = sum;
            best = lag;
        }
    }
    return best;
}

TEST_F(MusicStemsTest, EveryStemStartsOnTheSameSampleWhateverItsFormatAndRate)
{
    // Every stem holds the same burst at 0.5 s of its own time; played alone beside the
    // reference stem (silenced), its burst must come out on the reference's frames.
    const auto burst = [](double t) {
        const double x = t - 0.5;
        return std::fabs(x) < 0.005 ? static_cast<float>(0.5 * std::pow(std::cos(M_PI * x / 0.01), 2) * std::sin(2 * M_PI * 1000 * x))
                                    : 0.0f;
    };
    const struct {
        const char* name;
        const char* file;
        int format, rate;
    } cases[] = {
        {"wav 44.1 kHz", "a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100},
        {"flac 48 kHz (resampled)", "b.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000},
        {"wav 22.05 kHz (resampled)", "c.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050},
        {"ogg vorbis 44.1 kHz", "d.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100},
        {"opus 48 kHz", "e.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000},
        {"mp3 44.1 kHz", "f.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100},
    };
    const auto write = [&](const std::string& path, int format, int rate) {
        return fixtures::WriteSoundFile(path, format, rate, static_cast<size_t>(rate),
                                        [&](size_t frame) { return burst(static_cast<double>(frame) / rate); });
    };
    const std::string reference = Path("reference.wav");
    ASSERT_TRUE(write(reference, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path(c.file);
        ASSERT_TRUE(write(path, c.format, c.rate));
        platform::MusicStreamPtr song = platform::OpenMusicStems({reference, path});
        ASSERT_EQ(platform::StemCount(song.get()), 2);
        const int tested = platform::StemIndex(song.get(), path);
        ASSERT_EQ(tested, 1);
        std::vector<float> solo[2];
        for (int stem = 0; stem < 2; ++stem) {
            platform::SetStemVolume(song.get(), 0, stem == 0 ? 1.0f : 0.0f);
            platform::SetStemVolume(song.get(), tested, stem == 1 ? 1.0f : 0.0f);
            CaptureScope scope;
            platform::PlayMusic(song.get(), false, false);
            platform::AdvanceManualClock(1.0);
            platform::UpdateAudio();
            solo[stem] = scope.capture.samples;
        }
        ASSERT_GT(solo[0].size(), 2u * 44100 * 3 / 4);
        EXPECT_NEAR(solo[0][2 * (22050 + 10)], burst(0.5 + 10.0 / 44100), 1e-4) << "the reference as written";
        EXPECT_EQ(BestLag(solo[0], solo[1], 300), 0) << "frames late";
    }
}

// Eight stems of ten minutes, each a click every second at its own place in the second; one
// of them at 48 kHz, resampled. After every second of the song, paused in the middle, each
// click must lie on its own frame and the song clock on the samples handed to the device.
TEST_F(MusicStemsTest, EightStemsStayOnTheirSamplesAndWithTheClockForTenMinutes)
{
    constexpr int kStems = 8;
    constexpr int kSeconds = 600;
    constexpr int kRate = 44100;
    constexpr size_t kSpacing = 1470; // frames between the stems' clicks: 1600 at 48 kHz
    constexpr int kResampledStem = 5;
    constexpr size_t kRinging = 100; // frames around a resampled click that its filter spreads it over
    const auto amplitude = [](int stem) { return 0.05f * static_cast<float>(stem + 1); };
    std::vector<std::string> paths;
    for (int stem = 0; stem < kStems; ++stem) {
        const int rate = stem == kResampledStem ? 48000 : kRate;
        const size_t offset = static_cast<size_t>(stem) * kSpacing * static_cast<size_t>(rate) / kRate;
        paths.push_back(Path("stem" + std::to_string(stem) + ".flac"));
        ASSERT_TRUE(fixtures::WriteSoundFile(paths.back(), SF_FORMAT_FLAC | SF_FORMAT_PCM_16, rate,
                                             static_cast<size_t>(kSeconds) * static_cast<size_t>(rate),
                                             [&](size_t frame) {
                                                 return frame % static_cast<size_t>(rate) == offset ? amplitude(stem) : 0.0f;
                                             }));
    }
    platform::MusicStreamPtr song = platform::OpenMusicStems(paths);
    ASSERT_EQ(platform::StemCount(song.get()), kStems);

    CaptureScope scope;
    platform::AudioCapture& capture = scope.capture;
    platform::PlayMusic(song.get(), false, false);
    int64_t pausedFrom = 0, pausedUntil = 0; // counters; the buffers taken between are silence
    std::vector<float> left; // the song's frames not yet checked, left channel
    size_t leftFirst = 0;    // song frame of left[0]
    int64_t songFrames = 0;  // frames of the song handed to the device
    int wrongClicks = 0, strayFrames = 0, clicksFound = 0;
    double worstResampledError = 0.0;

    // Checks every whole second of song frames gathered so far.
    const auto checkSeconds = [&] {
        while (left.size() >= static_cast<size_t>(kRate)) {
            for (int stem = 0; stem < kStems; ++stem) {
                const size_t at = static_cast<size_t>(stem) * kSpacing;
                if (stem == kResampledStem) {
                    const double centre = EnergyCentre(left, at - kRinging, at + kRinging);
                    const double error = centre < 0.0 ? 1e9 : std::fabs(centre - static_cast<double>(at));
                    worstResampledError = std::max(worstResampledError, error);
                    clicksFound += error < 0.5 ? 1 : 0;
                } else if (std::fabs(left[at] - amplitude(stem)) < 1e-3) {
                    ++clicksFound;
                } else if (wrongClicks++ < 5) {
                    ADD_FAILURE() << "stem " << stem << " at song frame " << leftFirst + at << ": " << left[at];
                }
            }
            for (size_t f = 0; f < static_cast<size_t>(kRate); ++f) {
                const size_t resampledClick = kResampledStem * kSpacing;
                const bool nearClick = (f % kSpacing == 0 && f < kStems * kSpacing) ||
                                       (f + kRinging >= resampledClick && f <= resampledClick + kRinging);
                if (!nearClick && std::fabs(left[f]) > 1e-3 && strayFrames++ < 5)
                    ADD_FAILURE() << "sound at song frame " << leftFirst + f << ": " << left[f];
            }
            left.erase(left.begin(), left.begin() + kRate);
            leftFirst += static_cast<size_t>(kRate);
        }
    };

    for (int second = 1; second <= kSeconds + 2; ++second) {
        if (second == 300) {
            platform::PauseMusic(true);
            pausedFrom = platform::PerformanceCounter();
        }
        if (second == 302) {
            platform::PauseMusic(false);
            pausedUntil = platform::PerformanceCounter();
        }
        platform::AdvanceManualClock(1.0);
        const double position = platform::MusicPositionSeconds();
        // Gather the song's frames of the buffers taken, leaving out those of the pause.
        for (size_t b = 0; b < capture.buffers.size(); ++b) {
            const platform::CapturedBuffer& buffer = capture.buffers[b];
            const size_t end = b + 1 < capture.buffers.size() ? capture.buffers[b + 1].firstFrame : capture.samples.size() / 2;
            if (pausedFrom != 0 && buffer.counter > pausedFrom && (pausedUntil == 0 || buffer.counter <= pausedUntil))
                continue;
            for (size_t f = buffer.firstFrame; f < end; ++f)
                left.push_back(capture.samples[2 * f]);
            songFrames += static_cast<int64_t>(end - buffer.firstFrame);
        }
        capture.samples.clear();
        capture.buffers.clear();
        checkSeconds();
        if (second > kSeconds)
            continue; // the song has ended: its position runs on the platform clock
        // The clock is on the samples handed: within the last buffer, and with the time played.
        const double handed = static_cast<double>(songFrames) / kRate;
        const double played = second < 300 ? second : second < 302 ? 299.0 : second - 2.0; // paused 299..301 s
        EXPECT_LE(position, handed + 1e-9) << "at second " << second;
        EXPECT_GE(position, handed - platform::AudioBufferSeconds() - 1e-9) << "at second " << second;
        EXPECT_NEAR(position, played, platform::AudioBufferSeconds() + 1e-9) << "at second " << second;
    }
    EXPECT_EQ(clicksFound, kStems * kSeconds) << "every click of every stem on its frame";
    EXPECT_LT(worstResampledError, 0.5) << "frames off, the resampled stem's worst click";
}

} // namespace
