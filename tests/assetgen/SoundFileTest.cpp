// The sound effects and the music pieces of the asset pack load with SDL_mixer, are audible,
// do not clip, and the looping ones repeat without a click.
#include "AudioData.h"
#include "media/SoundIds.h"
#include "platform/FileSystem.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace audiotest;

struct SoundFile {
    const char* path;
    bool loops;
};

// The music other than the songs: menu, quest map, free-play map, victory, loss, credits and
// the bed under the loading and victory pages.
const SoundFile kMusic[] = {
    {"Assets/Sounds/Songs/BardwynMenu.ogg", true}, {"Assets/Sounds/Songs/WorldMap.mp3", true},
    {"Assets/Sounds/Songs/BardwynMap.ogg", true},  {"Assets/Sounds/Songs/Victory.ogg", false},
    {"Assets/Sounds/Songs/Loss.mp3", true},        {"Assets/Sounds/Songs/Credits.ogg", false},
    {"Assets/Sounds/Songs/Interlude.ogg", true},
};

class SoundFiles : public testing::Test {
protected:
    void SetUp() override
    {
        if (!DataWasGenerated())
            GTEST_SKIP() << "the build was configured without generating the data";
        ASSERT_TRUE(mixer.Open());
    }
    MixerSession mixer;
};

// Audible, unclipped, and for a loop: the jump from the last sample back to the first is no
// bigger than the sound's ordinary steps between neighbouring samples.
void CheckDecoded(const std::vector<float>& samples, bool loops, double minSeconds)
{
    ASSERT_GE(samples.size(), static_cast<size_t>(minSeconds * kRate));
    float peak = 0.0f;
    size_t clipped = 0;
    double stepSum = 0.0;
    float largestStep = 0.0f;
    for (size_t i = 0; i < samples.size(); ++i) {
        peak = std::max(peak, std::fabs(samples[i]));
        clipped += std::fabs(samples[i]) > 0.999f;
        if (i > 0) {
            const float step = std::fabs(samples[i] - samples[i - 1]);
            stepSum += step;
            largestStep = std::max(largestStep, step);
        }
    }
    EXPECT_GT(peak, 0.1f) << "nearly silent";
    EXPECT_LT(clipped, samples.size() / 10000 + 1) << "clipped samples";
    if (loops) {
        const float seam = std::fabs(samples.front() - samples.back());
        EXPECT_LE(seam, std::max(4.0 * stepSum / samples.size(), 0.5 * largestStep)) << "the loop clicks";
    }
}

// The value below which the given share (0..1) of the values lie.
float Percentile(std::vector<float> values, double share)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(share * static_cast<double>(values.size() - 1))];
}

// How rough the 3 ms from first on are: the root mean square of the second difference.
float Roughness(const std::vector<float>& samples, size_t first)
{
    constexpr size_t kWindow = kRate * 3 / 1000;
    double sum = 0.0;
    for (size_t i = first; i < first + kWindow; ++i) {
        const float d = samples[(i + 2) % samples.size()] - 2.0f * samples[(i + 1) % samples.size()] + samples[i % samples.size()];
        sum += static_cast<double>(d) * d;
    }
    return static_cast<float>(std::sqrt(sum / kWindow));
}

// A loop joins itself at a quiet moment, not on a beat: the step from its last sample to its
// first is an ordinary one, and the 3 ms after the seam are no rougher than most of the piece
// (a seam on the downbeat starts every instrument's attack there and is heard as a click).
TEST_F(SoundFiles, LoopingMusicJoinsItselfAtAQuietMoment)
{
    for (const SoundFile& piece : kMusic) {
        if (!piece.loops)
            continue;
        SCOPED_TRACE(piece.path);
        const auto decoded = DecodeMono(DataPath(piece.path));
        ASSERT_TRUE(decoded) << Mix_GetError();
        const std::vector<float>& samples = *decoded;
        std::vector<float> steps, roughness;
        for (size_t i = 1; i < samples.size(); ++i)
            steps.push_back(std::fabs(samples[i] - samples[i - 1]));
        constexpr size_t kWindow = kRate * 3 / 1000;
        for (size_t first = 0; first + kWindow + 2 < samples.size(); first += kWindow)
            roughness.push_back(Roughness(samples, first));
        EXPECT_LE(std::fabs(samples.front() - samples.back()), Percentile(steps, 0.95)) << "the step at the seam";
        EXPECT_LE(Roughness(samples, samples.size() - 2), Percentile(roughness, 0.95)) << "the seam's 3 ms";
    }
}

// Every effect the sound manager loads at start-up; the act and finale narrations come with
// the story.
TEST_F(SoundFiles, EffectsLoadAndSound)
{
    for (const sound::EffectFile& effect : sound::kEffectFiles) {
        if (effect.id >= sound::kAct1Narration && effect.id <= sound::kFinaleNarration)
            continue;
        SCOPED_TRACE(effect.path);
        const auto samples = DecodeMono(DataPath(platform::NativePath(effect.path)));
        ASSERT_TRUE(samples) << Mix_GetError();
        CheckDecoded(*samples, effect.looping, effect.looping ? 2.0 : 0.05);
    }
}

TEST_F(SoundFiles, MusicStreamsOpenAndSound)
{
    for (const SoundFile& piece : kMusic) {
        SCOPED_TRACE(piece.path);
        Mix_Music* music = Mix_LoadMUS(DataPath(piece.path).c_str());
        ASSERT_NE(music, nullptr) << Mix_GetError();
        EXPECT_GT(Mix_MusicDuration(music), 5.0);
        Mix_FreeMusic(music);
        const auto samples = DecodeMono(DataPath(piece.path));
        ASSERT_TRUE(samples) << Mix_GetError();
        CheckDecoded(*samples, piece.loops, 5.0);
    }
    for (const Song& song : ReadSongTable()) {
        SCOPED_TRACE(song.musicPath);
        Mix_Music* music = Mix_LoadMUS(DataPath(song.musicPath).c_str());
        ASSERT_NE(music, nullptr) << Mix_GetError();
        EXPECT_NEAR(Mix_MusicDuration(music), song.seconds, 3.0);
        Mix_FreeMusic(music);
    }
}

} // namespace
