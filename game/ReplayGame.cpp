// Watching a kept run as a state of the song: the replay page over the song lists, the song
// the run names started with the run's play in place of the controls, its pauses shown, and
// the player's own timing and controls back once the game is on a list again.
#include "game/Game.h"

#include "app/KeptReplays.h"
#include "input/Guitar.h"
#include "input/QRT_DirectInput.h"
#include "media/Font.h"
#include "platform/MessageBox.h"
#include "quest/WorldMap.h"
#include "rhythm/SongChart.h"
#include "scene/GLState.h"
#include "ui/MenuPages.h"
#include "ui/MenuSystemInternal.h"
#include "ui/SongBrowserPage.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>

namespace {

// Under a free-play song: what P and R do, R only when a run of the song is kept.
constexpr const char* kPracticeHint = "P: practice";
constexpr const char* kPracticeAndReplayHint = "P: practice      R: watch a replay";

// Said on standard error and shown: a watch that cannot start.
void TellWatchFault(const std::string& text)
{
    std::fprintf(stderr, "bardwyn: %s\n", text.c_str());
    platform::ShowMessageBox(text, "Cannot play the replay", platform::MessageIcon::Warning);
}

// The free-play list's selected song as a replay names it, at the list's difficulty.
Replay SelectedFreePlaySong(const CWorldMap& map)
{
    Replay song;
    const LevelEntry& entry = map.Levels()[static_cast<size_t>(std::clamp(map.selectedLevel, 0, map.LastLevel()))];
    song.chart = SongFileName(entry.chartPath, "kzb");
    song.difficulty = kReplayDifficulties[std::clamp(map.difficulty, 0, CWorldMap::kHardest)];
    return song;
}

bool OnFreePlaySong(const CWorldMap& map)
{
    return map.freePlay && map.LastLevel() >= 0 && !map.OnYourSongs();
}

} // namespace

bool CGame::WatchReplay(const Replay& run, bool fromBrowser)
{
    if (!watch)
        offsetsBeforeWatch = SongTimingOffsets();
    watch.emplace(run);
    watchedPauseLeft = 0.0;
    SongTimingOffsets() = {run.audioOffsetMs, run.videoOffsetMs}; // judged as it was played
    noteTrack.SetPlaySource([this](double songTime) { return watch->PlayUntil(songTime); });
    if (!run.folder.empty()) {
        PlaySongFolder(run.folder, run.difficulty); // says itself why it cannot
    } else {
        CWorldMap& map = CWorldMap::Instance();
        for (int d = 0; d <= CWorldMap::kHardest; ++d)
            if (run.difficulty == kReplayDifficulties[d])
                map.difficulty = d;
        map.SetFreePlay(true);
        map.Enter();
        const auto& levels = map.Levels();
        const auto entry = std::find_if(levels.begin(), levels.end(), [&](const LevelEntry& level) {
            return SongFileName(level.chartPath, "kzb") == run.chart;
        });
        if (entry == levels.end())
            TellWatchFault("the replay's song " + run.chart + " (" + run.difficulty + ") is not among the songs of free play");
        else
            PlayFreePlayLevel(static_cast<int>(entry - levels.begin()));
    }
    if (state == kStatePlaying) {
        songFromBrowser = fromBrowser;
        return true;
    }
    EndWatchWhenLeft();
    return false;
}

bool CGame::FollowWatchedRun(float dt)
{
    if (!watch)
        return true;
    if (noteTrack.IsPaused()) {
        // The run's own pause, shown long enough: on with the run. Any other pause (the
        // window lost the focus) waits for the watcher.
        if (watchedPauseLeft > 0.0 && (watchedPauseLeft -= dt) <= 0.0) {
            noteTrack.TogglePause();
            SelectPauseItem(0);
        }
        return true;
    }
    watchedPauseLeft = 0.0;
    if (CGuitar::Instance().Back() || CQRT_DirectInput::Instance().TakeKeyPress(DIK_ESCAPE)) {
        LeaveSongFromPause(kPauseTargetWorldMap);
        return false;
    }
    if (const std::optional<double> shown = watch->TakePauseDue(noteTrack.JudgedUntil())) {
        noteTrack.TogglePause();
        watchedPauseLeft = *shown;
    }
    return true;
}

void CGame::EndWatchWhenLeft()
{
    const bool onList = state == kStateWorldMap || state == kStateSongBrowser ||
                        (state == kStateMenu && g_currentPage == menu::kMainMenuPage);
    if (!watch || !onList)
        return;
    watch.reset();
    noteTrack.SetPlaySource({});
    SongTimingOffsets() = offsetsBeforeWatch;
}

bool CGame::TickReplayPage()
{
    CWorldMap& map = CWorldMap::Instance();
    CQRT_DirectInput& input = CQRT_DirectInput::Instance();
    if (replayPage.IsOpen()) {
        TickOpenReplayPage(false);
        return true;
    }
    if (practicePage.IsOpen() || state != kStateWorldMap || !OnFreePlaySong(map))
        return false;
    const Replay song = SelectedFreePlaySong(map);
    const std::string hintKey = song.chart + " " + song.difficulty;
    if (hintKey != replayHintSong) { // looked up when the selection changes, not every frame
        replayHintSong = hintKey;
        replayHintShown = !KeptReplaysOf(song, {song.difficulty}, ReplayFolder()).empty();
    }
    BeginOverlay2D();
    glColor3f(0.95f, 0.85f, 0.6f);
    CFont& font = CFont::Instance();
    const char* hint = replayHintShown ? kPracticeAndReplayHint : kPracticeHint;
    font.Print(hint, 400.0f - 0.5f * font.TextWidth(hint), 520.0f);
    RestorePerspective3D();
    if (!input.TakeKeyPress(DIK_R))
        return false;
    const LevelEntry& entry = map.Levels()[static_cast<size_t>(std::clamp(map.selectedLevel, 0, map.LastLevel()))];
    replayPage.Open(entry.title, KeptReplaysOf(song, {song.difficulty}, ReplayFolder()));
    return true;
}

void CGame::OpenSongFolderReplays(const std::string& folder, const std::string& title)
{
    Replay song;
    song.folder = folder;
    replayPage.Open(title, KeptReplaysOf(song, {std::begin(kReplayDifficulties), std::end(kReplayDifficulties)}, ReplayFolder()));
}

void CGame::TickOpenReplayPage(bool overBrowser)
{
    BeginOverlay2D();
    replayPage.Render();
    RestorePerspective3D();
    CQRT_DirectInput& input = CQRT_DirectInput::Instance();
    input.ReadAll();
    const CReplayPage::Outcome outcome = replayPage.Update(CGuitar::Instance(), input);
    if (outcome != CReplayPage::Outcome::Watch)
        return;
    const Replay run = replayPage.Chosen();
    if (overBrowser)
        CSongBrowserPage::Instance().Close();
    if (!WatchReplay(run, overBrowser) && overBrowser)
        OpenSongBrowser(); // the song could not start: said, and back to the browser
}
