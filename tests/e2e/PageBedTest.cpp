// The quiet bed under the pages between songs, heard as the game hands it to the device: it
// fades in on the loading page, gives way to the song, comes in on the victory pages once
// the fanfare is over and fades out when the player goes on to the map.
#include "e2e/GameSession.h"
#include "e2e/Steps.h"
#include "game/Game.h"
#include "media/SoundManager.h"
#include "platform/Audio.h"
#include "quest/WorldMap.h"
#include "ui/MenuPages.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kWarmup = 3;
constexpr const char* kChart = "Assets/Songs/Warmup_Easy.kzb";
constexpr float kShortSongMs = 6000.0f;

bool OnWorldMap() { return TheGame().state == kStateWorldMap; }
bool BedPlaying() { return CSoundManager::Instance().IsBedPlaying(); }

// Root mean square of the music handed to the device since the capture's frame first.
double LevelSince(const platform::AudioCapture& heard, size_t first)
{
    double sum = 0.0;
    size_t count = 0;
    for (size_t i = 2 * first; i < heard.samples.size(); ++i, ++count)
        sum += static_cast<double>(heard.samples[i]) * heard.samples[i];
    return count ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

size_t FramesHeard(const platform::AudioCapture& heard) { return heard.samples.size() / 2; }

TEST(PageBed, TheLoadingAndVictoryPagesPlayTheQuietBedWhichGivesWayToTheSongAndTheMap)
{
    GameSession session;
    ASSERT_TRUE(session.Opened());
    session.Data().Replace(kChart, steps::ShortenedChart(kChart, kShortSongMs));
    CSoundManager& sound = CSoundManager::Instance();
    platform::AudioCapture heard;
    platform::CaptureMusicOutput(&heard);

    ASSERT_TRUE(steps::ToMainMenu(session));
    EXPECT_FALSE(BedPlaying()) << "the menus have their own music";
    ASSERT_TRUE(steps::ChooseOn(session, 3, "Free Play"));
    ASSERT_TRUE(steps::ChooseOn(session, 7, "Easy"));
    ASSERT_TRUE(session.RunUntil(OnWorldMap, 5.0)) << steps::Where();
    while (CWorldMap::Instance().selectedLevel != kWarmup)
        session.Tap(DIK_DOWN);
    session.RunUntil([] { return false; }, 1.0);
    EXPECT_FALSE(BedPlaying()) << "the map has its own music";
    const double mapLevel = LevelSince(heard, FramesHeard(heard) - 44100);

    session.Tap(DIK_A);
    ASSERT_EQ(g_currentPage, 8);
    EXPECT_TRUE(BedPlaying());
    // The level loads under the bed and the page waits; the song's clock has not started.
    session.RunUntil([] { return false; }, 4.0);
    EXPECT_TRUE(BedPlaying()) << "the bed plays on while the loaded level waits";
    EXPECT_EQ(sound.GetStreamPosition(), 0.0) << "the bed is no song";
    const double loadingLevel = LevelSince(heard, FramesHeard(heard) - 44100);
    EXPECT_GT(loadingLevel, 0.01) << "heard";
    EXPECT_LT(loadingLevel, 0.6 * mapLevel) << "quieter than the map's music";

    ASSERT_TRUE(steps::ConfirmLoadingPage(session));
    session.SetAutoplay(true);
    session.RunUntil([] { return false; }, 1.0);
    EXPECT_FALSE(BedPlaying()) << "faded out as the song begins";

    ASSERT_TRUE(steps::PlayToResult(session, 12, 60.0));
    EXPECT_FALSE(BedPlaying()) << "the fanfare plays first";
    EXPECT_FALSE(sound.IsStreamOver());
    ASSERT_TRUE(session.RunUntil(BedPlaying, 15.0)) << "the bed follows the fanfare";
    EXPECT_TRUE(sound.IsStreamOver());
    ASSERT_TRUE(steps::EnterInitials(session, {DIK_DOWN}));
    EXPECT_TRUE(BedPlaying()) << "and plays on under the high-score table";

    ASSERT_TRUE(steps::Choose(session, "World Map"));
    ASSERT_TRUE(session.RunUntil(OnWorldMap, 5.0)) << steps::Where();
    session.RunUntil([] { return false; }, 1.0);
    EXPECT_FALSE(BedPlaying()) << "the map's music takes over";
    platform::CaptureMusicOutput(nullptr);
}

} // namespace
