// The sound effects and the music pieces of the asset pack load with SDL_mixer, are audible,
// do not clip, and the looping ones repeat without a click.
#include "AudioData.h"
#include "media/SoundIds.h"
#include "platform/FileSystem.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace audiotest;

struct SoundFile {
    const char* path;
    bool loops;
};

// The music other than the songs: menu, quest map, free-play map, victory, loss and credits.
const SoundFile kMusic[] = {
    {"Assets/Sounds/Songs/BardwynMenu.ogg", true}, {"Assets/Sounds/Songs/WorldMap.mp3", true},
    {"Assets/Sounds/Songs/BardwynMap.ogg", true},  {"Assets/Sounds/Songs/Victory.ogg", false},
    {"Assets/Sounds/Songs/Loss.mp3", true},        {"Assets/Sounds/Songs/Credits.ogg", false},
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
