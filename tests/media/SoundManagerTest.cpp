#include "media/SoundManager.h"
#include "media/WavFixture.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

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
        sounds.StopBed(0.0);
        sounds.StopEffects();
        sounds.SetMusicVolume(1.0f);
        sounds.SetEffectsVolume(1.0f);
        sounds.CreateSound(cheer.Path(), kCheer, false);
        sounds.CreateSound(cheer.Path(), kBoo, false);
        platform::UseManualClock(true);
        platform::StallTestAudioDevice(0.0); // no stall left over: the device takes every buffer
    }
    void TearDown() override
    {
        sounds.ReleaseStream();
        sounds.StopBed(0.0);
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

TEST_F(SoundManagerTest, EachVolumeChangesOnlyWhatItsLabelSays)
{
    // The effects volume once scaled the music as a master volume: effects at 0 silenced it.
    const struct {
        float music, effects;
        int mixerEffects;
    } cases[] = {{1.0f, 0.35f, 45}, {1.0f, 0.0f, 0}, {0.5f, 0.35f, 45}, {0.0f, 1.0f, 128}, {0.8f, 0.6f, 77}};
    for (const auto& c : cases) {
        sounds.SetMusicVolume(c.music);
        sounds.SetEffectsVolume(c.effects);
        EXPECT_FLOAT_EQ(platform::MusicChannelVolume(), c.music) << c.music << " " << c.effects;
        EXPECT_EQ(Mix_Volume(kCheer, -1), c.mixerEffects) << c.music << " " << c.effects;
    }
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

    // A song whose music cannot be read still runs its clock, so the song reaches its end.
    sounds.CreateStream("Assets\\Sounds\\Songs\\missing.ogg", false);
    sounds.PlayStream();
    platform::AdvanceManualClock(1.0);
    EXPECT_DOUBLE_EQ(sounds.GetStreamPosition(), 1.0);
}

TEST_F(SoundManagerTest, EffectFilesOverTheLimitAreRefusedWithAMessage)
{
    constexpr int kUnusedSlot = 3; // no other test loads or plays it
    const fixtures::TempFile huge("huge.wav", fixtures::SineWav(400.0, 440.0, 0.5)); // 17.6 MB
    ASSERT_GT(std::filesystem::file_size(huge.Path()), CSoundManager::kMaxEffectBytes);
    std::vector<std::string> messages;
    platform::SetMessageBoxHook([&](const std::string& text, const std::string&) { messages.push_back(text); });
    sounds.CreateSound(huge.Path(), kUnusedSlot, false);
    sounds.PlaySound(kUnusedSlot);
    EXPECT_EQ(platform::PlayingChannelCount(), 0);
    sounds.PlaySound(kCheer); // a file within the limit still plays
    EXPECT_EQ(platform::PlayingChannelCount(), 1);
    platform::SetMessageBoxHook({});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(huge.Path()), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("16 MB"), std::string::npos) << messages[0];
}

TEST_F(SoundManagerTest, LongEffectsAreDecodedWhenNeededAndFreedWhenIdle)
{
    const fixtures::TempFile narration("narration.wav", fixtures::SineWav(30.0, 440.0, 0.5)); // 1.3 MB
    ASSERT_GT(std::filesystem::file_size(narration.Path()), CSoundManager::kDecodeWhenNeededBytes);
    ASSERT_LT(std::filesystem::file_size(cheer.Path()), CSoundManager::kDecodeWhenNeededBytes);
    using sound::kAct1Narration, sound::kAct2Narration, sound::kAct3Narration, sound::kMissedNote1;
    InFreshProcess([&] {
        for (int id : {kAct1Narration, kAct2Narration, kAct3Narration})
            sounds.CreateSound(narration.Path(), id, false);
        sounds.CreateSound(cheer.Path(), kMissedNote1, false);
        EXPECT_TRUE(sounds.IsDecoded(kMissedNote1)) << "a short effect is decoded at once";
        for (int id : {kAct1Narration, kAct2Narration, kAct3Narration})
            EXPECT_FALSE(sounds.IsDecoded(id)) << id;

        sounds.PrepareSound(kAct1Narration);
        EXPECT_TRUE(sounds.IsDecoded(kAct1Narration));
        sounds.PlaySound(kAct1Narration);
        sounds.PlaySound(kAct2Narration); // decoded on the spot; the first one is still playing
        EXPECT_TRUE(platform::IsChannelPlaying(kAct1Narration));
        EXPECT_TRUE(platform::IsChannelPlaying(kAct2Narration));
        EXPECT_TRUE(sounds.IsDecoded(kAct1Narration));

        sounds.StopEffects();
        sounds.PlaySound(kAct3Narration); // the two idle ones make room
        EXPECT_FALSE(sounds.IsDecoded(kAct1Narration));
        EXPECT_FALSE(sounds.IsDecoded(kAct2Narration));
        EXPECT_TRUE(platform::IsChannelPlaying(kAct3Narration));
        EXPECT_TRUE(sounds.IsDecoded(kMissedNote1)) << "short effects are never freed";

        sounds.PlaySound(kAct1Narration); // read again from its file
        EXPECT_TRUE(platform::IsChannelPlaying(kAct1Narration));
        EXPECT_TRUE(sounds.IsDecoded(kAct3Narration)) << "a playing one is kept";

        sounds.StopEffects();
        sounds.PrepareSound(kAct1Narration); // decoded already: the other idle one goes all the same
        EXPECT_TRUE(sounds.IsDecoded(kAct1Narration));
        EXPECT_FALSE(sounds.IsDecoded(kAct3Narration));
    });
}

TEST_F(SoundManagerTest, ShortEffectsNotedForLaterAreDecodedWhenFirstPlayedOrAllAtOnce)
{
    using sound::kMissedNote1, sound::kMissedNote2, sound::kMissedNote3;
    InFreshProcess([&] {
        for (int id : {kMissedNote1, kMissedNote2, kMissedNote3})
            sounds.CreateSound(cheer.Path(), id, false, CSoundManager::Decode::Later);
        for (int id : {kMissedNote1, kMissedNote2, kMissedNote3})
            EXPECT_FALSE(sounds.IsDecoded(id)) << id;

        sounds.PlaySound(kMissedNote1); // heard at once all the same
        EXPECT_TRUE(sounds.IsDecoded(kMissedNote1));
        EXPECT_TRUE(platform::IsChannelPlaying(kMissedNote1));
        EXPECT_FALSE(sounds.IsDecoded(kMissedNote2));

        sounds.CreateSound(cheer.Path(), kMissedNote2, false); // asked for now: no longer noted
        EXPECT_TRUE(sounds.IsDecoded(kMissedNote2));
        sounds.DecodeNotedEffects();
        EXPECT_TRUE(sounds.IsDecoded(kMissedNote3));
        sounds.PlaySound(kMissedNote3);
        EXPECT_TRUE(platform::IsChannelPlaying(kMissedNote3));
    });
}

TEST_F(SoundManagerTest, StopEffectsLeavesTheMusicPlaying)
{
    sounds.CreateStream(song.Path(), true);
    sounds.PlayStream();
    sounds.PlaySound(kCheer);
    sounds.StopEffects();
    EXPECT_EQ(platform::PlayingChannelCount(), 0);
    EXPECT_TRUE(platform::IsMusicPlaying());
    platform::AdvanceManualClock(0.3);
    EXPECT_NEAR(sounds.GetStreamPosition(), 0.3, 1e-6);
}

TEST_F(SoundManagerTest, StreamPositionRunsWhilePlayingAndHoldsWhilePaused)
{
    sounds.CreateStream(song.Path(), false);
    EXPECT_EQ(sounds.GetStreamPosition(), 0.0) << "created, not started";
    sounds.PlayStream();
    platform::AdvanceManualClock(0.5);
    EXPECT_NEAR(sounds.GetStreamPosition(), 0.5, 1e-6);

    sounds.TogglePause();
    platform::AdvanceManualClock(1.0);
    const double paused = sounds.GetStreamPosition();
    EXPECT_NEAR(paused, 0.5, platform::AudioBufferSeconds()) << "the buffer handed before the pause plays out";
    sounds.TogglePause();
    platform::AdvanceManualClock(0.25);
    EXPECT_NEAR(sounds.GetStreamPosition(), paused + 0.25, platform::AudioBufferSeconds());

    // Past the end of the 2-second stream the position runs on the platform clock, never back.
    platform::AdvanceManualClock(5.0);
    const double late = sounds.GetStreamPosition();
    EXPECT_NEAR(late, paused + 5.25, platform::AudioBufferSeconds());
    sounds.Update();
    platform::AdvanceManualClock(1.0);
    EXPECT_NEAR(sounds.GetStreamPosition(), late + 1.0, 1e-6);

    // Playing again starts from the beginning; a lead-in to skip starts later.
    sounds.PlayStream();
    platform::AdvanceManualClock(0.1);
    EXPECT_NEAR(sounds.GetStreamPosition(), 0.1, 1e-6);
    sounds.PlayStream(0.03);
    platform::AdvanceManualClock(0.1);
    EXPECT_NEAR(sounds.GetStreamPosition(), 0.13, 1e-4);

    sounds.ReleaseStream();
    sounds.ReleaseStream(); // the second release does nothing
    EXPECT_EQ(sounds.GetStreamPosition(), 0.0);
}

TEST_F(SoundManagerTest, LoopingStreamPlaysOnPastItsLength)
{
    sounds.CreateStream(song.Path(), true);
    sounds.PlayStream();
    platform::AdvanceManualClock(2.5);
    EXPECT_NEAR(sounds.GetStreamPosition(), 2.5, 1e-6);
    EXPECT_TRUE(platform::IsMusicPlaying());
}

// The loudest sample of the captured music between two times, from the capture's start.
float PeakBetween(const platform::AudioCapture& heard, double from, double to)
{
    const size_t rate = static_cast<size_t>(platform::AudioSampleRate());
    float peak = 0.0f;
    for (size_t frame = static_cast<size_t>(from * rate); frame < static_cast<size_t>(to * rate); ++frame)
        if (2 * frame < heard.samples.size())
            peak = std::max(peak, std::fabs(heard.samples[2 * frame]));
    return peak;
}

TEST_F(SoundManagerTest, TheBedFadesInBesideTheSongLoopsAndFadesOutWithoutMovingTheSongClock)
{
    const fixtures::TempFile bed{"bed.wav", fixtures::SineWav(1.0, 220.0, 0.5)};
    const fixtures::TempFile longSong{"long.wav", fixtures::SineWav(4.0, 440.0, 0.5)};
    platform::AudioCapture heard;
    platform::CaptureMusicOutput(&heard);
    sounds.StartBed(bed.Path(), 0.5f, 1.0);
    platform::AdvanceManualClock(1.5);
    EXPECT_TRUE(sounds.IsBedPlaying());
    // A page loads a level under the bed: the song's stream is opened, let go, opened again.
    sounds.CreateStream(song.Path(), false);
    sounds.ReleaseStream();
    sounds.CreateStream(longSong.Path(), false);
    EXPECT_TRUE(sounds.IsBedPlaying());
    EXPECT_EQ(sounds.GetStreamPosition(), 0.0) << "the bed is no song";
    sounds.StartBed(bed.Path(), 0.5f, 1.0); // asked again: it goes on as it was
    sounds.PlayStream();
    platform::AdvanceManualClock(1.0);
    EXPECT_NEAR(sounds.GetStreamPosition(), 1.0, 1e-6) << "the song's clock as without a bed";
    sounds.StopBed(0.5);
    platform::AdvanceManualClock(1.0);
    EXPECT_FALSE(sounds.IsBedPlaying());
    EXPECT_NEAR(sounds.GetStreamPosition(), 2.0, 1e-6);
    platform::CaptureMusicOutput(nullptr);

    EXPECT_LT(PeakBetween(heard, 0.0, 0.05), 0.02) << "fades in from silence";
    EXPECT_NEAR(PeakBetween(heard, 0.45, 0.55), 0.125, 0.02) << "half way in";
    EXPECT_NEAR(PeakBetween(heard, 1.1, 1.45), 0.25, 0.01) << "at its level, looped past its one second";
    EXPECT_GT(PeakBetween(heard, 1.6, 2.4), 0.6) << "the song and the bed together";
    EXPECT_NEAR(PeakBetween(heard, 3.1, 3.4), 0.5, 0.01) << "the song alone once the bed has faded out";
}

TEST_F(SoundManagerTest, TheStreamIsOverOnceASongThatDoesNotLoopHasPlayedOut)
{
    EXPECT_TRUE(sounds.IsStreamOver()) << "nothing plays";
    for (const bool looping : {false, true}) {
        SCOPED_TRACE(looping);
        sounds.CreateStream(song.Path(), looping);
        sounds.PlayStream();
        platform::AdvanceManualClock(1.0);
        EXPECT_FALSE(sounds.IsStreamOver());
        platform::AdvanceManualClock(1.5); // past the song's two seconds
        EXPECT_EQ(sounds.IsStreamOver(), !looping);
        sounds.ReleaseStream();
    }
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
    EXPECT_TRUE(platform::IsMusicPaused());
    platform::AdvanceManualClock(1.0);
    EXPECT_EQ(sounds.GetStreamPosition(), 0.0);

    sounds.TogglePause();
    EXPECT_FALSE(Mix_Paused(kCheer));
    EXPECT_FALSE(platform::IsMusicPaused());
    platform::AdvanceManualClock(0.2);
    // The music resumes with the device's next buffer.
    EXPECT_NEAR(sounds.GetStreamPosition(), 0.2, platform::AudioBufferSeconds());
}

TEST_F(SoundManagerTest, LoopingEffectsKeepPlaying)
{
    // The mixer runs on real time: a 30 ms clip ends within a few buffers unless it loops
    // (the bound is only there for a device that stopped; a loaded machine takes longer).
    fixtures::TempFile blip("blip.wav", fixtures::SineWav(0.03, 880.0, 0.5));
    InFreshProcess([&] {
        sounds.CreateSound(blip.Path(), sound::kDefenceSpellLoop, true);
        sounds.CreateSound(blip.Path(), sound::kSpellDeactivate, false);
        sounds.PlaySound(sound::kDefenceSpellLoop);
        sounds.PlaySound(sound::kSpellDeactivate);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (platform::IsChannelPlaying(sound::kSpellDeactivate) && std::chrono::steady_clock::now() < deadline)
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
