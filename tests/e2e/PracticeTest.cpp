// Practice from the free-play list, as a player reaches it: P on the warm-up opens the
// practice page, its first section at 50 % is started, the autoplayer plays it. The part
// holds only its section's notes, runs at half speed with no battle, starts again when it is
// through, keeps no score and no replay, and the pause menu's World Map leaves it. The same
// from the library's browser for a song folder: P on its row, its chart's sections, every
// stem of its music, and back to the browser on that row.
#include "e2e/GameSession.h"
#include "e2e/Steps.h"
#include "game/Game.h"
#include "library/LibraryPaths.h"
#include "library/SongScores.h"
#include "media/SoundManager.h"
#include "media/WavFixture.h"
#include "platform/Audio.h"
#include "quest/WorldMap.h"
#include "rhythm/PlayerStats.h"
#include "songs/SongWriters.h"
#include "ui/MenuPages.h"
#include "ui/SongBrowserPage.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

constexpr int kWarmup = 3; // fourth on the free-play list

TEST(Practice, TheFirstSectionAtHalfSpeedLoopsWithoutBattleOrScoreAndWorldMapLeavesIt)
{
    GameSession session;
    ASSERT_TRUE(session.Opened());
    ASSERT_TRUE(steps::ToMainMenu(session));
    ASSERT_TRUE(steps::ChooseOn(session, 3, "Free Play"));
    ASSERT_TRUE(steps::ChooseOn(session, 7, "Easy"));
    ASSERT_TRUE(session.RunUntil([] { return TheGame().state == kStateWorldMap; }, 5.0)) << steps::Where();
    for (int i = 0; i < kWarmup; ++i)
        session.Tap(DIK_DOWN);
    ASSERT_EQ(CWorldMap::Instance().selectedLevel, kWarmup);
    session.Tap(DIK_P);
    const CPracticePage& page = TheGame().PracticePage();
    ASSERT_TRUE(page.IsOpen());
    // From: Bars 1-8 already; To: back to Bars 1-8 (Left from the last); Speed: 75 % Left
    // five times to 50 %; then Start.
    session.Tap(DIK_DOWN);
    session.Tap(DIK_LEFT);
    session.Tap(DIK_DOWN);
    for (int i = 0; i < 5; ++i)
        session.Tap(DIK_LEFT);
    const PracticeRun run = page.Run();
    EXPECT_EQ(run.speedPercent, 50);
    EXPECT_EQ(run.fromMs, 0.0f);
    EXPECT_NEAR(run.toMs, 8 * 1935.484f - 50.0f, 1.0f) << "eight bars of 124 beats a minute, 4/4";
    session.Tap(DIK_DOWN);
    session.Tap(DIK_DOWN);
    EXPECT_EQ(page.SelectedLine(), CPracticePage::kStart);
    const int loadsBefore = TheGame().SongsLoaded();
    session.Tap(DIK_A);
    ASSERT_EQ(TheGame().state, kStatePlaying) << steps::Where();
    ASSERT_TRUE(TheGame().InPractice());
    EXPECT_EQ(TheGame().noteTrack.Speed(), 0.5);
    const int sectionNotes = TheGame().noteTrack.TotalNotes();
    EXPECT_GT(sectionNotes, 0);

    session.SetAutoplay(true);
    const CPlayerStats& stats = CPlayerStats::Instance();
    const int partyLife = stats.partyLife;
    // Eight bars (15.5 s) at half speed: 31 s of music, after a pre-roll of 6.8 s.
    ASSERT_TRUE(session.RunUntil([&] { return stats.notesHit == sectionNotes; }, 60.0)) << steps::Where();
    EXPECT_GT(TheGame().noteTrack.Clock(), 3.4 + 8 * 1.935 - 2.0) << "the section's notes are all in it";
    const double songClock = TheGame().noteTrack.Clock();
    EXPECT_EQ(stats.partyLife, partyLife) << "no battle";
    ASSERT_TRUE(session.RunUntil([&] { return TheGame().SongsLoaded() == loadsBefore + 2; }, 10.0))
        << "the section starts again";
    EXPECT_EQ(TheGame().state, kStatePlaying);
    EXPECT_LT(TheGame().noteTrack.Clock(), songClock);
    EXPECT_EQ(stats.notesHit, 0) << "a fresh pass";
    session.SetAutoplay(false);

    session.Tap(DIK_ESCAPE);
    ASSERT_TRUE(session.RunUntil([] { return TheGame().noteTrack.IsPaused(); }, 2.0));
    session.Tap(DIK_DOWN);
    session.Tap(DIK_DOWN);
    session.Tap(DIK_A); // World Map: in free play, its list
    ASSERT_TRUE(session.RunUntil([] { return TheGame().state == kStateWorldMap; }, 5.0)) << steps::Where();
    EXPECT_FALSE(TheGame().InPractice());
    EXPECT_EQ(CWorldMap::Instance().selectedLevel, kWarmup) << "the list comes back on the song practised";
    EXPECT_TRUE(session.Data().WrittenFiles().empty()) << "no score kept: " << session.Data().WrittenFiles().front();
    const char* data = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(std::filesystem::exists(std::string(data) + "/bardwyn/replays")) << "no replay of a practice";
}

// Two song folders, the one practised with two stems of constant levels: the music heard is
// their sum, so both stems play, stretched, through the one music engine.
constexpr double kSongStemLevel = 0.02;
constexpr double kGuitarStemLevel = 0.03;

void WriteSongFolder(const fs::path& folder, const std::string& name, bool withStems)
{
    fs::create_directories(folder);
    songtest::WriteFile((folder / "song.ini").string(), "[song]\nname = " + name + "\nartist = Tester\nbardwyn_level = forest\n");
    // Sections Intro (0-4 s, 7 gems on medium), Verse (4-12 s, 6 gems) and Chorus (12 s on, 2 gems).
    songtest::WriteFile((folder / "notes.chart").string(), songtest::ChartText(songtest::EveryNoteKindSong()));
    const auto level = [](double value) {
        const auto bytes = fixtures::PcmWav(std::vector<int16_t>(44100 * 20, int16_t(value * 32768.0)), 44100);
        return std::string(bytes.begin(), bytes.end());
    };
    songtest::WriteFile((folder / "song.wav").string(), level(withStems ? kSongStemLevel : 0.1));
    if (withStems)
        songtest::WriteFile((folder / "guitar.wav").string(), level(kGuitarStemLevel));
}

bool InBrowser() { return TheGame().state == kStateSongBrowser; }

TEST(Practice, ASongFolderFromTheBrowserPlaysItsChartSectionAndStemsSlowerAndBackLeadsToItsRow)
{
    const fs::path library = fs::temp_directory_path() / ("bardwyn-e2e-practice-" + std::to_string(::getpid()));
    fs::remove_all(library);
    WriteSongFolder(library / "Alpha", "Alpha", false);
    WriteSongFolder(library / "Beta", "Beta", true);
    AppOptions options = GameSession::WindowedOptions();
    options.libraryFolders = {library.string()};
    GameSession session(options);
    ASSERT_TRUE(session.Opened());
    ASSERT_TRUE(steps::ToFreePlayList(session));
    session.Tap(DIK_UP); // "Your songs", the list's last row
    ASSERT_TRUE(CWorldMap::Instance().OnYourSongs());
    session.Tap(DIK_P);
    EXPECT_FALSE(TheGame().PracticePage().IsOpen()) << "P on the row that opens the browser practises nothing";
    session.Tap(DIK_A);
    ASSERT_TRUE(InBrowser()) << steps::Where();
    CSongBrowserPage& browser = CSongBrowserPage::Instance();
    ASSERT_TRUE(session.RunUntil([&] { return !browser.Library().Progress().running && browser.List().ShownSongs() == 2; }, 20.0));
    const auto selected = [&] { return browser.List().SelectedSong() ? browser.List().SelectedSong()->summary.name : "(none)"; };
    session.Tap(DIK_DOWN);
    ASSERT_EQ(selected(), "Beta");

    // P, then Back on the practice page: the browser again, on its row.
    const CPracticePage& page = TheGame().PracticePage();
    session.Tap(DIK_P);
    ASSERT_TRUE(browser.ChoosingForPractice());
    session.Tap(DIK_A); // Medium
    ASSERT_TRUE(page.IsOpen());
    EXPECT_TRUE(InBrowser());
    session.Tap(DIK_S);
    EXPECT_FALSE(page.IsOpen());
    EXPECT_TRUE(InBrowser());
    EXPECT_EQ(selected(), "Beta");
    EXPECT_FALSE(browser.ChoosingDifficulty());

    // P again: From Verse, To Verse (Left from the last, Chorus), Speed 60 %, Loop on, Start.
    session.Tap(DIK_P);
    session.Tap(DIK_A);
    ASSERT_TRUE(page.IsOpen());
    session.Tap(DIK_RIGHT);
    session.Tap(DIK_DOWN);
    session.Tap(DIK_LEFT);
    session.Tap(DIK_DOWN);
    session.Tap(DIK_LEFT);
    session.Tap(DIK_LEFT);
    const PracticeRun run = page.Run();
    EXPECT_EQ(run.label, "Practice: Verse, 65%");
    session.Tap(DIK_LEFT);
    EXPECT_EQ(page.Run().speedPercent, 60);
    EXPECT_FLOAT_EQ(page.Run().fromMs, 4000.0f) << "the Verse event, tick 1536 at 120 bpm";
    EXPECT_FLOAT_EQ(page.Run().toMs, 12000.0f) << "the Chorus event, 1536 ticks later at 60 bpm";
    session.Tap(DIK_DOWN);
    session.Tap(DIK_DOWN);
    ASSERT_EQ(page.SelectedLine(), CPracticePage::kStart);
    const int loadsBefore = TheGame().SongsLoaded();
    session.Tap(DIK_A);
    ASSERT_EQ(TheGame().state, kStatePlaying) << steps::Where();
    ASSERT_TRUE(TheGame().InPractice());
    ASSERT_NE(TheGame().PlayingSongFolder(), nullptr);
    EXPECT_EQ(TheGame().PlayingSongFolder()->folder.summary.name, "Beta");
    EXPECT_EQ(TheGame().PlayingSongFolder()->difficulty, songs::Difficulty::Medium);
    EXPECT_EQ(TheGame().noteTrack.TotalNotes(), 6) << "the Verse's gems only";
    EXPECT_NEAR(TheGame().noteTrack.Speed(), 0.6, 1e-9);

    session.SetAutoplay(true);
    const CPlayerStats& stats = CPlayerStats::Instance();
    const int partyLife = stats.partyLife;
    ASSERT_TRUE(session.RunUntil([] { return platform::MusicPositionSeconds() > 4.5; }, 20.0)) << steps::Where();
    platform::AudioCapture heard;
    platform::CaptureMusicOutput(&heard);
    session.RunUntil([] { return false; }, 1.0);
    platform::CaptureMusicOutput(nullptr);
    ASSERT_FALSE(heard.samples.empty());
    const double volume = CSoundManager::Instance().GetMusicVolume();
    EXPECT_NEAR(heard.samples.back(), volume * (kSongStemLevel + kGuitarStemLevel), 1e-3) << "both stems";
    ASSERT_TRUE(session.RunUntil([&] { return stats.notesHit == 6; }, 40.0)) << steps::Where();
    EXPECT_EQ(stats.partyLife, partyLife) << "no battle";
    ASSERT_TRUE(session.RunUntil([&] { return TheGame().SongsLoaded() == loadsBefore + 2; }, 20.0)) << "the Verse again";
    EXPECT_TRUE(TheGame().InPractice());
    EXPECT_EQ(TheGame().noteTrack.TotalNotes(), 6);
    session.SetAutoplay(false);

    session.Tap(DIK_ESCAPE);
    ASSERT_TRUE(session.RunUntil([] { return TheGame().noteTrack.IsPaused(); }, 2.0));
    session.Tap(DIK_DOWN);
    session.Tap(DIK_DOWN);
    session.Tap(DIK_A); // "Song List": the browser the song came from
    ASSERT_TRUE(session.RunUntil(InBrowser, 5.0)) << steps::Where();
    EXPECT_FALSE(TheGame().InPractice());
    EXPECT_EQ(TheGame().PlayingSongFolder(), nullptr);
    EXPECT_EQ(selected(), "Beta");
    library::CSongScores scores;
    ASSERT_TRUE(scores.Open(library::ScoresFilePath()));
    EXPECT_TRUE(scores.BestOfEverySong().empty()) << "no score kept";
    const char* data = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(fs::exists(std::string(data) + "/bardwyn/replays")) << "no replay of a practice";
    EXPECT_TRUE(session.Messages().empty()) << session.Messages().front();
    fs::remove_all(library);
}

} // namespace
