// Music played slower with its pitch kept: the mixing stage's output (as the device takes it,
// on the test device of the manual clock) lasts the song's length over the speed, keeps the
// tone's pitch, and the song clock reads the song time that is heard.
#include "media/SoundManager.h"
#include "media/FixtureFiles.h"
#include "media/WavFixture.h"
#include "platform/Audio.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kRate = 44100;
constexpr double kSongSeconds = 20.0;
constexpr double kGapStart = 10.0; // a 0.2 s silence in the tone marks a moment of the song

fixtures::Bytes ToneWithGap()
{
    std::vector<int16_t> samples(static_cast<size_t>(kSongSeconds * kRate));
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const bool gap = t >= kGapStart && t < kGapStart + 0.2;
        samples[i] = gap ? 0 : static_cast<int16_t>(std::lround(12000.0 * std::sin(2.0 * M_PI * 440.0 * t)));
    }
    return fixtures::PcmWav(samples, kRate);
}

// Seconds of output from its start to the first sound (loud) at or after from, or to the
// start of the first 10 ms of silence: a tone's waves cross zero, so silence is a stretch
// without a loud sample.
double FindStretch(const std::vector<float>& samples, double from, bool loud)
{
    constexpr size_t kSilence = kRate / 100;
    const auto isLoud = [&](size_t frame) { return std::fabs(samples[frame * 2]) > 0.02f; };
    size_t quiet = 0;
    for (size_t frame = static_cast<size_t>(from * kRate); frame * 2 < samples.size(); ++frame) {
        if (loud && isLoud(frame))
            return static_cast<double>(frame) / kRate;
        quiet = isLoud(frame) ? 0 : quiet + 1;
        if (!loud && quiet == kSilence)
            return static_cast<double>(frame + 1 - kSilence) / kRate;
    }
    return -1.0;
}

// The tone's frequency from the zero crossings of the left channel over [from, to) seconds.
double Frequency(const std::vector<float>& samples, double from, double to)
{
    int crossings = 0;
    const size_t first = static_cast<size_t>(from * kRate), last = static_cast<size_t>(to * kRate);
    for (size_t frame = first + 1; frame < last && frame * 2 < samples.size(); ++frame)
        if ((samples[(frame - 1) * 2] < 0.0f) != (samples[frame * 2] < 0.0f))
            ++crossings;
    return crossings / 2.0 / (to - from);
}

TEST(MusicStretch, ASlowerSongLastsLongerAtItsPitchAndTheClockReadsWhatIsHeard)
{
    platform::UseManualClock(true);
    CSoundManager& sound = CSoundManager::Instance();
    sound.SetMusicVolume(1.0f);
    const fixtures::TempFile song("stretch.wav", ToneWithGap());
    for (const double speed : {0.75, 0.5, 1.0}) {
        SCOPED_TRACE(speed);
        platform::AudioCapture capture;
        platform::CaptureMusicOutput(&capture);
        sound.CreateStream(song.Path(), false);
        sound.SetMusicSpeed(speed);
        sound.PlayStream(0.0);
        sound.SetMusicSpeed(1.0); // the song keeps its speed; the next would not
        const double stretched = kSongSeconds / speed;
        double positionAtEight = -1.0;
        for (int frame = 1; frame <= static_cast<int>((stretched + 1.0) * 60.0); ++frame) {
            platform::AdvanceManualClock(1.0 / 60.0);
            const double position = sound.GetStreamPosition();
            if (frame == 8 * 60)
                positionAtEight = position;
        }
        platform::CaptureMusicOutput(nullptr);
        sound.ReleaseStream();

        const double start = FindStretch(capture.samples, 0.0, true);
        const double end = FindStretch(capture.samples, stretched - 1.0, false);
        ASSERT_GE(start, 0.0);
        EXPECT_LT(start, 0.01) << "the music starts at once";
        EXPECT_NEAR(end - start, stretched, 0.010) << "the whole song, stretched";
        EXPECT_NEAR(Frequency(capture.samples, 2.0, 6.0), 440.0, 4.4) << "the pitch kept";
        const double gap = FindStretch(capture.samples, 1.0, false);
        // The stretch joins pieces of the song, so a moment may move a little: within 10 ms of
        // the song's time.
        EXPECT_NEAR((gap - start) * speed, kGapStart, 0.010) << "the song's moment heard where the clock has it";
        EXPECT_NEAR(positionAtEight, 8.0 * speed, 0.010) << "the clock in seconds of the song";
    }
    platform::UseManualClock(false);
}

} // namespace
