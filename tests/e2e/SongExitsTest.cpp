// Every way out of a song, each in a run of its own: the first song is left at one moment by
// one path, with a spell cast and pop-ups queued just before, and the second song must then
// start and end as the first song of a fresh run does. Nothing is reset here by hand; only
// the game's own paths may reset it.
#include "e2e/GameSession.h"
#include "e2e/Steps.h"
#include "game/Game.h"
#include "game/NotificationQueue.h"
#include "media/SoundManager.h"
#include "quest/WorldMap.h"
#include "rhythm/PlayerStats.h"
#include "rhythm/SpellState.h"
#include "ui/MenuPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace {

constexpr int kWarmup = 3;              // the warm-up of the free-play list
constexpr const char* kChart = "Assets/Songs/Warmup_Easy.kzb";
constexpr float kShortSongMs = 3000.0f; // its first notes only
// Frames of a tenth of a second in the songs (a note moves 0.3 a frame, inside the hit
// window of 0.64): each row plays two songs, and the rows run side by side.
constexpr double kFrame = 0.1;
constexpr double kFastFrame = 1.0 / 120.0; // for choosing in the half second of a fade
constexpr float kEffectsVolume = 0.35f;   // set at start-up

// What a song shows from its first frame to its victory page.
struct SongProfile {
    bool startsPaused = true;
    bool soundPaused = true;
    float pauseFade = -1.0f;
    bool popupsAtStart = true;
    bool spellAtStart = true;
    bool opensOnResume = false;
    float musicVolume = -1.0f;
    float startUpEffectsVolume = -1.0f; // while the ambience plays before the song runs
    float runningEffectsVolume = -1.0f;
    double startUpSeconds = -1.0;      // first frame to the song running (board, then bars)
    double leadInSeconds = -1.0;       // song running to the music's start
    double victoryMusicSeconds = -1.0; // last note gone to the victory music
    double resultSeconds = -1.0;       // last note gone to the end of the song
    bool enemyDeadPopup = false;       // pushed when the enemy's life runs out during play
    bool fullManaPopup = false;        // pushed when the mana is filled during play
    bool reachedVictoryPage = false;
};

bool Playing() { return TheGame().state == kStatePlaying; }

bool PopupQueued(int picture)
{
    const auto& entries = CNotificationQueue::Instance().Entries();
    return std::any_of(entries.begin(), entries.end(), [picture](const auto& entry) { return entry.picture == picture; });
}

// Plays the song on screen to its victory with the autoplayer, watching it every frame.
SongProfile Profile(GameSession& session)
{
    SongProfile profile;
    CGame& game = TheGame();
    CSoundManager& sound = CSoundManager::Instance();
    if (!session.RunUntil(Playing, 5.0))
        return profile;
    profile.startsPaused = game.noteTrack.IsPaused();
    profile.soundPaused = sound.IsPaused();
    profile.pauseFade = game.song.pauseFade;
    profile.popupsAtStart = !CNotificationQueue::Instance().Entries().empty();
    profile.spellAtStart = CSpellState::Instance().IsAnyActive();
    profile.opensOnResume = game.pauseItems[0].selected;
    profile.musicVolume = sound.GetMusicVolume();

    session.SetAutoplay(true);
    double now = 0.0;
    // The board grows at 2 a second from the song's first frame: that frame's time.
    const double firstFrame = -game.song.boardIntroProgress / 2.0;
    std::optional<double> running, music, lastNote;
    bool struck = false;
    while (Playing() && now < 60.0) {
        if (!game.song.songRunning)
            profile.startUpEffectsVolume = sound.GetEffectsVolume();
        if (!running && game.song.songRunning)
            running = now;
        if (running && !music && game.noteTrack.MusicStarted()) {
            music = now;
            profile.runningEffectsVolume = sound.GetEffectsVolume();
        }
        if (music && !struck && now > *music + 0.5) { // the mana fills, the enemy falls
            CPlayerStats::Instance().mana = 100.0f;
            CPlayerStats::Instance().SetEnemyLife(0);
            struck = true;
        }
        profile.fullManaPopup = profile.fullManaPopup || PopupQueued(kPopupFullMana);
        if (!lastNote && game.song.victoryTimer > 0.0f)
            lastNote = now - kFrame;
        if (lastNote && profile.victoryMusicSeconds < 0.0 && game.song.victoryStarted)
            profile.victoryMusicSeconds = now - *lastNote;
        profile.enemyDeadPopup = profile.enemyDeadPopup || PopupQueued(kPopupEnemyDead);
        if (!session.Frame(kFrame))
            break;
        now += kFrame;
    }
    session.SetAutoplay(false);
    if (running)
        profile.startUpSeconds = *running - firstFrame;
    if (running && music)
        profile.leadInSeconds = *music - *running;
    if (lastNote)
        profile.resultSeconds = now - *lastNote;
    profile.reachedVictoryPage = session.WaitForMenu(12, 5.0);
    return profile;
}

// The first song of a fresh run, as its Part of the game describes it.
void ExpectFirstSongProfile(const SongProfile& p)
{
    EXPECT_FALSE(p.startsPaused);
    EXPECT_FALSE(p.soundPaused);
    EXPECT_EQ(p.pauseFade, 0.0f);
    EXPECT_FALSE(p.popupsAtStart);
    EXPECT_FALSE(p.spellAtStart);
    EXPECT_TRUE(p.opensOnResume);
    EXPECT_FLOAT_EQ(p.musicVolume, 1.0f);
    EXPECT_FLOAT_EQ(p.startUpEffectsVolume, 2.0f * kEffectsVolume) << "the ambience doubles the effects";
    EXPECT_FLOAT_EQ(p.runningEffectsVolume, kEffectsVolume);
    EXPECT_NEAR(p.startUpSeconds, 3.0 + 55.0 / 23.0, 2 * kFrame) << "the board in 3 s, then the enemy bar";
    EXPECT_NEAR(p.leadInSeconds, 3.4, 2 * kFrame);
    EXPECT_NEAR(p.victoryMusicSeconds, 1.5, 2 * kFrame);
    EXPECT_NEAR(p.resultSeconds, 5.0, 2 * kFrame);
    EXPECT_TRUE(p.enemyDeadPopup);
    EXPECT_TRUE(p.fullManaPopup);
    EXPECT_TRUE(p.reachedVictoryPage);
}

enum class Moment { StartUp, LeadIn, Play, Defeat, DefeatResult, VictoryWait, VictoryResult, ResumeFade };
enum class Exit { Restart, WorldMap, Retry, ResultWorldMap, MainMenu, None };

struct ExitCase {
    const char* name;
    Moment moment;
    Exit exit;
};

std::ostream& operator<<(std::ostream& out, const ExitCase& c) { return out << c.name; }

// A key pressed for one short frame and released, so that several fit into a fade.
void QuickTap(GameSession& session, DikCode key)
{
    session.Journal().Tap(session.FrameNumber(), key, 1);
    for (int i = 0; i < 3; ++i)
        session.Frame(kFastFrame);
}

void RunFor(GameSession& session, double seconds)
{
    for (double t = 0.0; t < seconds; t += kFrame)
        session.Frame(kFrame);
}

// Fills the mana and casts the amplify spell (E held): a spell and pop-ups that the exit
// must not carry into the next song.
void CastSpell(GameSession& session)
{
    CPlayerStats::Instance().mana = 100.0f;
    session.Journal().Tap(session.FrameNumber(), DIK_E, 2);
    session.Frame();
    session.Frame();
    session.Frame();
}

::testing::AssertionResult Reach(GameSession& session, Moment moment)
{
    CGame& game = TheGame();
    const auto until = [&](const std::function<bool()>& done, double seconds, const char* what) {
        return session.RunUntil(done, seconds, kFrame) ? ::testing::AssertionSuccess()
                                               : ::testing::AssertionFailure() << what << " (" << steps::Where() << ")";
    };
    const auto kill = [&] {
        CPlayerStats& stats = CPlayerStats::Instance();
        stats.morale = 0; // the defeat of free play
        stats.partyLife = 0; // and the party-dead pop-up
    };
    session.SetAutoplay(true);
    switch (moment) {
    case Moment::StartUp:
        RunFor(session, 1.0);
        CastSpell(session);
        return until([&] { return !game.song.songRunning; }, 0.0, "the song runs already");
    case Moment::LeadIn:
        if (auto reached = until([&] { return game.song.songRunning; }, 10.0, "the song never ran"); !reached)
            return reached;
        CastSpell(session);
        return until([&] { return !game.noteTrack.MusicStarted(); }, 0.0, "the music has started");
    case Moment::Play:
    case Moment::ResumeFade:
        if (auto reached = until([&] { return game.noteTrack.MusicStarted(); }, 15.0, "no music"); !reached)
            return reached;
        RunFor(session, 0.3);
        CastSpell(session);
        if (moment == Moment::ResumeFade) {
            session.Tap(DIK_ESCAPE);
            if (auto faded = until([&] { return game.song.pauseFade >= 0.5f; }, 2.0, "no pause"); !faded)
                return faded;
            QuickTap(session, DIK_A); // Resume: the overlay fades out, the menu still takes input
            return until([&] { return !game.noteTrack.IsPaused() && game.song.pauseFade > 0.0f; }, 0.0,
                         "not in the fade after Resume");
        }
        return until([&] { return game.noteTrack.MusicStarted() && Playing(); }, 0.0, "not in play");
    case Moment::Defeat:
    case Moment::DefeatResult:
        if (auto reached = until([&] { return game.noteTrack.MusicStarted(); }, 15.0, "no music"); !reached)
            return reached;
        CastSpell(session);
        kill();
        if (auto reached = until([&] { return game.song.defeatStarted; }, 1.0, "no defeat"); !reached)
            return reached;
        session.Frame();
        if (moment == Moment::DefeatResult)
            return session.WaitForMenu(14, 5.0) ? ::testing::AssertionSuccess()
                                                : ::testing::AssertionFailure() << "no lose page (" << steps::Where() << ")";
        return until([&] { return Playing() && game.song.defeatStarted; }, 0.0, "not in the defeat");
    case Moment::VictoryWait:
    case Moment::VictoryResult:
        if (auto reached = until([&] { return game.song.victoryStarted; }, 30.0, "no victory music"); !reached)
            return reached;
        CastSpell(session);
        if (moment == Moment::VictoryResult)
            return session.WaitForMenu(12, 10.0) ? ::testing::AssertionSuccess()
                                                 : ::testing::AssertionFailure() << "no score page (" << steps::Where() << ")";
        return until([&] { return Playing() && game.song.victoryStarted; }, 0.0, "not in the victory wait");
    }
    return ::testing::AssertionFailure() << "unknown moment";
}

int SelectedPauseItem()
{
    for (int i = 0; i < 3; ++i)
        if (TheGame().pauseItems[i].selected)
            return i;
    return -1;
}

::testing::AssertionResult PickWarmup(GameSession& session)
{
    if (!session.RunUntil([] { return TheGame().state == kStateWorldMap; }, 10.0))
        return ::testing::AssertionFailure() << "no world map (" << steps::Where() << ")";
    CWorldMap& map = CWorldMap::Instance();
    for (int tries = 0; map.selectedLevel != kWarmup && tries < 10; ++tries)
        session.Tap(DIK_DOWN);
    session.Tap(DIK_A);
    return steps::ConfirmLoadingPage(session);
}

// Leaves the song by the path and goes on to the second song, which is then on screen.
::testing::AssertionResult LeaveAndStartAgain(GameSession& session, Exit exit)
{
    CGame& game = TheGame();
    switch (exit) {
    case Exit::Restart:
    case Exit::WorldMap: {
        if (!game.noteTrack.IsPaused() && game.song.pauseFade <= 0.0f) {
            session.Tap(DIK_ESCAPE);
            if (!session.RunUntil([&] { return game.song.pauseFade >= 0.5f; }, 2.0))
                return ::testing::AssertionFailure() << "no pause (" << steps::Where() << ")";
        }
        const int item = exit == Exit::Restart ? 1 : 2;
        for (int tries = 0; SelectedPauseItem() != item && tries < 3; ++tries)
            QuickTap(session, DIK_DOWN);
        QuickTap(session, DIK_A);
        if (exit == Exit::Restart)
            return Playing() ? ::testing::AssertionSuccess()
                             : ::testing::AssertionFailure() << "Restart left play (" << steps::Where() << ")";
        if (game.state != kStateWorldMap)
            return ::testing::AssertionFailure() << "World Map did not open the map (" << steps::Where() << ")";
        session.Frame();
        if (CSoundManager::Instance().IsPaused())
            return ::testing::AssertionFailure() << "the map is silent: the sound is still paused";
        return PickWarmup(session);
    }
    case Exit::Retry:
    case Exit::ResultWorldMap:
    case Exit::MainMenu: {
        const bool won = g_currentPage == 12;
        if (won) {
            if (auto entered = steps::EnterInitials(session, {DIK_DOWN}); !entered)
                return entered;
        }
        const std::string label = exit == Exit::Retry ? (won ? "Retry" : "Try Again")
                                  : exit == Exit::ResultWorldMap ? "World Map"
                                                                 : "Main Menu";
        if (auto chosen = steps::Choose(session, label); !chosen)
            return chosen;
        if (exit == Exit::Retry)
            return session.RunUntil(Playing, 5.0) ? ::testing::AssertionSuccess()
                                                  : ::testing::AssertionFailure() << "no retry (" << steps::Where() << ")";
        if (exit == Exit::MainMenu) {
            if (auto chosen = steps::ChooseOn(session, 3, "Free Play"); !chosen)
                return chosen;
            if (auto chosen = steps::ChooseOn(session, 7, "Easy"); !chosen)
                return chosen;
        }
        return PickWarmup(session);
    }
    case Exit::None: return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "unknown exit";
}

class SongExits : public ::testing::TestWithParam<ExitCase> {};

TEST_P(SongExits, TheNextSongPlaysAsTheFirstOfAFreshRun)
{
    const ExitCase& c = GetParam();
    GameSession session;
    ASSERT_TRUE(session.Opened());
    session.Data().Replace(kChart, steps::ShortenedChart(kChart, kShortSongMs));
    ASSERT_TRUE(steps::ToMainMenu(session));
    ASSERT_TRUE(steps::ChooseOn(session, 3, "Free Play"));
    ASSERT_TRUE(steps::ChooseOn(session, 7, "Easy"));
    ASSERT_TRUE(PickWarmup(session));

    if (c.exit != Exit::None) {
        ASSERT_TRUE(Reach(session, c.moment));
        ASSERT_TRUE(LeaveAndStartAgain(session, c.exit));
    }
    SCOPED_TRACE(c.exit == Exit::None ? "the first song" : "the song after the exit");
    ExpectFirstSongProfile(Profile(session));
    EXPECT_TRUE(session.Messages().empty()) << session.Messages().front();
}

const ExitCase kExits[] = {
    {"FirstSongOfAFreshRun", Moment::Play, Exit::None},
    {"VictoryThenWorldMap", Moment::VictoryResult, Exit::ResultWorldMap},
    {"VictoryThenRetry", Moment::VictoryResult, Exit::Retry},
    {"VictoryThenMainMenu", Moment::VictoryResult, Exit::MainMenu},
    {"DefeatThenTryAgain", Moment::DefeatResult, Exit::Retry},
    {"DefeatThenWorldMap", Moment::DefeatResult, Exit::ResultWorldMap},
    {"DefeatThenMainMenu", Moment::DefeatResult, Exit::MainMenu},
    {"RestartDuringStartUp", Moment::StartUp, Exit::Restart},
    {"RestartDuringLeadIn", Moment::LeadIn, Exit::Restart},
    {"RestartDuringPlay", Moment::Play, Exit::Restart},
    {"RestartDuringDefeat", Moment::Defeat, Exit::Restart},
    {"RestartDuringVictoryWait", Moment::VictoryWait, Exit::Restart},
    {"RestartDuringResumeFade", Moment::ResumeFade, Exit::Restart},
    {"WorldMapDuringStartUp", Moment::StartUp, Exit::WorldMap},
    {"WorldMapDuringLeadIn", Moment::LeadIn, Exit::WorldMap},
    {"WorldMapDuringPlay", Moment::Play, Exit::WorldMap},
    {"WorldMapDuringDefeat", Moment::Defeat, Exit::WorldMap},
    {"WorldMapDuringVictoryWait", Moment::VictoryWait, Exit::WorldMap},
    {"WorldMapDuringResumeFade", Moment::ResumeFade, Exit::WorldMap},
};

INSTANTIATE_TEST_SUITE_P(EveryExit, SongExits, ::testing::ValuesIn(kExits),
                         [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

} // namespace
