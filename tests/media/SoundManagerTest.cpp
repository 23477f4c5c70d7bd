#include "media/SoundManager.h"
#include "media/WavFixture.h"
#include "platform/Audio.h"
#include "platform/Clock.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using sound::kBoo;
using sound::kCheer;

// A slot is never loaded again once it has played, and other tests in this process play
// slots: what a slot loads is checked in a fresh process, whose slots have never played.
template <typename Body>
void InFreshProcess(Body body)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            body();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// Every test starts from a running, unpaused manager at full volume with no stream.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (sounds.IsPaused())
            sounds.TogglePause();
        sounds.ReleaseStream();
        sounds.StopEffects();
        sounds.SetMusicVolume(1.0f);
        sounds.SetEffectsVolume(1.0f);
        sounds.CreateSound(cheer.Path(), kCheer, false);
        sounds.CreateSound(cheer.Path(), kBoo, false);
        platform::UseManualClock(true);
    }
    void TearDown() override
    {
        sounds.ReleaseStream();
        sounds.StopEffects();
        platform::UseManualClock(false);
    }

    CSoundManager& sounds = CSoundManager::Instance();
    fixtures::TempFile cheer{"cheer.wav", fixtures::SineWav(3.0, 880.0, 0.5)};
    fixtures::TempFile song{"song.wav", fixtures::SineWav(2.0, 440.0, 0.5)};
};

TEST_F(SoundManagerTest, VolumesClampToZeroOne)
{
    const struct {
        float set, stored;
    } cases[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        sounds.SetMusicVolume(c.set);
        sounds.SetEffectsVolume(c.set);
        EXPECT_FLOAT_EQ(sounds.GetMusicVolume(), c.stored) << c.set;
        EXPECT_FLOAT_EQ(sounds.GetEffectsVolume(), c.stored) << c.set;
    }
}

TEST_F(SoundManagerTest, EffectsVolumeIsTheMasterAndScalesTheMusic)
{
    // The start-up calls: music is heard at 0.35 of full level.
    sounds.SetMusicVolume(1.0f);
    sounds.SetEffectsVolume(0.35f);
    EXPECT_FLOAT_EQ(sounds.GetMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(sounds.GetEffectsVolume(), 0.35f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 45);
    EXPECT_EQ(Mix_Volume(kCheer, -1), 45);

    sounds.SetMusicVolume(0.5f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 22) << "0.5 of 0.35";
    EXPECT_EQ(Mix_Volume(kCheer, -1), 45) << "the music volume leaves the effects alone";
}

TEST_F(SoundManagerTest, ReplayingAnIdRestartsItInsteadOfOverlapping)
{
    sounds.PlaySound(kCheer);
    sounds.PlaySound(kCheer);
    EXPECT_EQ(platform::PlayingChannelCount(), 1);
    EXPECT_TRUE(platform::IsChannelPlaying(kCheer));
    sounds.PlaySound(kBoo);
    EXPECT_EQ(platform::PlayingChannelCount(), 2);
}

TEST_F(SoundManagerTest, MissingFilesAndBadIdsStaySilent)
{
    InFreshProcess([&] {
        sounds.CreateSound("Assets\\Sounds\\SoundFX\\missing.wav", sound::kMissedNote1, false);
        sounds.PlaySound(sound::kMissedNote1);
        for (int id : {-1, 2, sound::kSlotCount, 1000})
            sounds.PlaySound(id);
        sounds.CreateSound(cheer.Path(), sound::kSlotCount, false);
        EXPECT_EQ(platform::PlayingChannelCount(), 0);
    });

    sounds.CreateStream("Assets\\Sounds\\Songs\\missing.ogg", false);
    sounds.PlayStream();
    platform::AdvanceManualClock(1.0);
    EXPECT_EQ(sounds.GetStreamPosition(), 0u);
    EXPECT_FALSE(Mix_PlayingMusic());
}

TEST_F(SoundManagerTest, StopEffectsLeavesTheMusicPlaying)
{
    sounds.CreateStream(song.Path(), true);
    sounds.PlayStream();
    sounds.PlaySound(kCheer);
    sounds.StopEffects();
    EXPECT_EQ(platform::PlayingChannelCount(), 0);
    EXPECT_TRUE(Mix_PlayingMusic());
    platform::AdvanceManualClock(0.3);
    EXPECT_EQ(sounds.GetStreamPosition(), 300u);
}

TEST_F(SoundManagerTest, StreamPositionRunsWhilePlayingAndHoldsWhilePaused)
{
    sounds.CreateStream(song.Path(), false);
    EXPECT_EQ(sounds.GetStreamPosition(), 0u) << "created, not started";
    sounds.PlayStream();
    platform::AdvanceManualClock(0.5);
    EXPECT_EQ(sounds.GetStreamPosition(), 500u);

    sounds.TogglePause();
    platform::AdvanceManualClock(1.0);
    EXPECT_EQ(sounds.GetStreamPosition(), 500u);
    sounds.TogglePause();
    platform::AdvanceManualClock(0.25);
    EXPECT_EQ(sounds.GetStreamPosition(), 750u);

    // Past the end of the 2-second stream the position holds; it never jumps back.
    platform::AdvanceManualClock(5.0);
    EXPECT_EQ(sounds.GetStreamPosition(), 2000u);
    sounds.Update();
    platform::AdvanceManualClock(1.0);
    EXPECT_EQ(sounds.GetStreamPosition(), 2000u);

    // Playing again starts from the beginning.
    sounds.PlayStream();
    platform::AdvanceManualClock(0.1);
    EXPECT_EQ(sounds.GetStreamPosition(), 100u);

    sounds.ReleaseStream();
    sounds.ReleaseStream(); // the second release does nothing
    EXPECT_EQ(sounds.GetStreamPosition(), 0u);
}

TEST_F(SoundManagerTest, LoopingStreamWrapsAtItsLength)
{
    sounds.CreateStream(song.Path(), true);
    sounds.PlayStream();
    platform::AdvanceManualClock(2.5);
    EXPECT_EQ(sounds.GetStreamPosition(), 500u);
}

TEST_F(SoundManagerTest, PauseHoldsEffectsAndStreamsStartedWhilePaused)
{
    sounds.PlaySound(kCheer);
    sounds.TogglePause(); // no stream open: the effects pause all the same
    EXPECT_TRUE(Mix_Paused(kCheer));
    sounds.PlaySound(kBoo);
    EXPECT_TRUE(Mix_Paused(kBoo)) << "an effect started while paused waits";

    sounds.CreateStream(song.Path(), false);
    sounds.PlayStream();
    EXPECT_TRUE(Mix_PausedMusic());
    platform::AdvanceManualClock(1.0);
    EXPECT_EQ(sounds.GetStreamPosition(), 0u);

    sounds.TogglePause();
    EXPECT_FALSE(Mix_Paused(kCheer));
    EXPECT_FALSE(Mix_PausedMusic());
    platform::AdvanceManualClock(0.2);
    EXPECT_EQ(sounds.GetStreamPosition(), 200u);
}

TEST_F(SoundManagerTest, LoopingEffectsKeepPlaying)
{
    // The mixer runs on real time: a 30 ms clip ends within a few buffers unless it loops.
    fixtures::TempFile blip("blip.wav", fixtures::SineWav(0.03, 880.0, 0.5));
    InFreshProcess([&] {
        sounds.CreateSound(blip.Path(), sound::kDefenceSpellLoop, true);
        sounds.CreateSound(blip.Path(), sound::kSpellDeactivate, false);
        sounds.PlaySound(sound::kDefenceSpellLoop);
        sounds.PlaySound(sound::kSpellDeactivate);
        for (int i = 0; i < 200 && platform::IsChannelPlaying(sound::kSpellDeactivate); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(platform::IsChannelPlaying(sound::kSpellDeactivate));
        EXPECT_TRUE(platform::IsChannelPlaying(sound::kDefenceSpellLoop));
    });
}

TEST(AudioDevice, FallsBackToTheDummyDriverWhenTheDefaultFails)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
            const bool opened = platform::OpenAudio(4);
            std::exit(opened && platform::AudioDriverName() == "dummy" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
