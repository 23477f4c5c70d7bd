#pragma once
// The central game object: owns every gameplay object of a song (note track, particle
// emitters, battle, scene, camera and director, high-score table, pause items) and runs the
// top-level state machine, once per frame from the frame pump.
#include "battle/Battle.h"
#include "game/PauseItem.h"
#include "game/Practice.h"
#include "game/ReplayWatch.h"
#include "game/SongFolderPlay.h"
#include "game/SongFolderScores.h"
#include "game/SongState.h"
#include "quest/LevelInfo.h"
#include "rhythm/HighScores.h"
#include "rhythm/LaneFlags.h"
#include "rhythm/NoteTrack.h"
#include "rhythm/SongResults.h"
#include "rhythm/TimingOffsets.h"
#include "scene/Camera.h"
#include "scene/CameraDirector.h"
#include "scene/LevelScene.h"
#include "scene/ParticleEmitter.h"
#include "scene/StaticSceneCache.h"
#include "ui/PracticePage.h"
#include "ui/ReplayPage.h"

#include <GL/gl.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

enum GameState : int {
    kStateMenu = 0,
    kStateWorldMap = 1,
    kStatePlaying = 2,
    kStateLoading = 3,
    kStateVictory = 4,
    kStateDefeat = 5,
    kStateCutscene = 6,
    kStateCreditsStart = 7,
    kStateCredits = 8,
    kStateCreditsEnd = 9,
    kStateSongBrowser = 10, // "Your songs", the song library's browser
};

// The sixteen particle emitters: six for the spells and the hold, five per lane for the hit
// bursts of the damage and healing spells.
struct GameEmitters {
    CParticleEmitter healing;
    CParticleEmitter amplifiedDamage;
    CParticleEmitter defence;
    CParticleEmitter spellRight;
    CParticleEmitter spellLeft;
    CParticleEmitter hold;
    CParticleEmitter damageNote[kLaneCount];
    CParticleEmitter healingNote[kLaneCount];
};

class CGame {
public:
    // The top-level state; also the frame pump's projection mode. Stays the first member.
    int state = kStateMenu;

    CGame();
    CGame(const CGame&) = delete;
    CGame& operator=(const CGame&) = delete;

    // Creates everything the game needs; the GL context is current.
    void Initialize(int width, int height);
    // Releases the game's resources while the GL context is still current. Safe to call twice.
    void Shutdown();

    // One frame: measures dt and runs the current state's work. False only when the player quit.
    bool Tick();
    // The gameplay update (playing, loading and credits states) and the drawing of every state.
    void Update(float dt);
    void Render(float dt);

    // Loads a level completely on the main thread and starts its battle thread. The last three
    // characters of chartBasePath are overwritten in place: "kzb" for the chart, then "hss" for
    // the high-score table. levelName ("Tavern", "Forest", "Volcano") selects the battle file.
    // False, with a message naming the file and nothing loaded, when the chart cannot be read
    // or holds no note: such a song would end at once and count as won.
    bool LoadLevel(const char* musicPath, char* chartBasePath, const char* scenePath, const LevelInfo& info,
                   const char* levelName);
    // Starts the world map's selected level. When it cannot start (its chart is damaged, the
    // list gave no level) the player is back on the world map, or on the main menu when the
    // map has no level to offer.
    void StartSelectedLevelOrGoBack();

    // Starts entry index of the free-play list at once, loading it as a retry does (a quick
    // start from the command line); when the song ends the game goes on as after any song.
    void PlayFreePlayLevel(int index);
    // The window lost the focus: a running song pauses, as Escape would pause it.
    void PauseSongOnFocusLoss();
    // Once a frame: the joystick that played unplugged during a song pauses it, with a word on
    // the pause overlay that changes when it is back.
    void FollowController();
    // Plays a song folder at the difficulty named ("easy" .. "expert") beside the scene and
    // enemy of one of the three levels, started as PlayFreePlayLevel starts a song. A folder
    // that cannot be played shows one message naming the file and the reason, and the game
    // stays in the menus; false then. Through the loading page, the song starts as a free-play
    // song does: after the page's tips, when the player confirms it.
    bool PlaySongFolder(const std::string& folder, const std::string& difficulty, bool throughLoadingPage = false);
    // Shows the song library's browser (from the free-play list); its Back returns to the list,
    // and a song played from it comes back to it when the player leaves the song.
    void OpenSongBrowser();
    // Practice of entry index of the free-play list: the run's sections and speed, looped
    // when it asks; no battle, no score. Leaving it (the pause menu's World Map, or a run
    // that does not loop coming to its end) goes back to the free-play list.
    void StartPractice(int index, const PracticeRun& run);
    // The same for a song folder made ready to play, chosen in the library's browser; leaving
    // it goes back to the browser.
    void StartSongFolderPractice(SongFolderPlay folder, const PracticeRun& run);
    bool InPractice() const { return practice.has_value(); }
    const CPracticePage& PracticePage() const { return practicePage; }

    // Watches a kept run: its song (the free-play entry with its chart, or its song folder)
    // starts at once at its difficulty and with its timing offsets, and plays as the run was
    // played, spells and pauses too; the result pages follow, and no score is kept. Back or
    // Escape leaves for the list it was chosen from (the browser when fromBrowser). A retry
    // watches it again. False when the song cannot be played (said on standard error and in
    // a message box); the game is then back on the free-play list.
    bool WatchReplay(const Replay& run, bool fromBrowser = false);
    bool WatchingReplay() const { return watch.has_value(); }
    bool ReplayPageOpen() const { return replayPage.IsOpen(); }
    const CReplayPage& ReplayPageShown() const { return replayPage; }
    // The free-play list says "R: watch a replay" under the selected song.
    bool ReplayHintShown() const { return replayHintShown; }
    // Told every spell cast in a song, with the song time judged when it was cast: a run's
    // journal for its replay. Stays over songs.
    using SpellRecorder = std::function<void(int spell, double songTime)>;
    void SetSpellRecorder(SpellRecorder recorder) { spellRecorder = std::move(recorder); }

    // Counts the songs loaded in this run (a retry loads again), and the chart file of the last
    // one of the game's own (empty for a song folder): who watches the songs, such as the
    // replay journal, sees a new run and its song.
    int SongsLoaded() const { return songsLoaded; }
    const std::string& SongChartFile() const { return songChartFile; }
    // The song folder being played, if any (until the game leaves the song for the menus).
    const SongFolderPlay* PlayingSongFolder() const { return songFolder ? &*songFolder : nullptr; }

    // The fretboard: moves the fret lines and the board texture (also in the credits), and
    // the whole board without its grow-in, for the credits.
    void ScrollBoard(float dt);
    void DrawCreditsBoard();

    // Takes a fresh counter reading, so that time spent since (a level load) is not one frame.
    void RestartFrameTimer();
    // dt of the last Tick in seconds.
    float LastFrameSeconds() const { return lastFrameSeconds; }

    // Set by the menu when the loading page has faded in; turns into state 3 at the end of the tick.
    bool loadRequested = false;

    CCamera camera;
    CStaticSceneCache staticScene;
    CNoteTrack noteTrack;
    GameEmitters emitters;
    LaneFlags lanes;
    CCameraDirector cameraDirector;
    CLevelScene scene;
    int noteModelIndex = -1;
    int noteTextureIndices[11] = {};
    int levelNumber = 1;
    char levelName[30] = {}; // of the loaded level: chooses its ambience
    CHighScores highScoreTable;
    CSongFolderScores songFolderScores; // the table while a song folder is played
    float fretLines[12][2] = {}; // half width, y
    CBattle battle;
    // The song being played; see SongState for what it holds and when it is reset.
    SongState song;
    // The menu music must be (re)started on the main menu or the first splash page.
    bool menuMusicPending = true;
    // The page bed was asked for at the last tick (PageBed.cpp).
    bool bedWanted = false;
    GLuint pauseScreenTexture = 0;
    GLuint enemyBarTexture = 0;
    GLuint lifeBarTexture = 0;
    GLuint boardTextures[5] = {};
    PauseItem pauseItems[3];
    float boardOffset = 0.0f;

private:
    bool TickMenu(float dt);
    // Fades the quiet page bed in on the pages that have it and out elsewhere; every tick.
    bool PageWantsBed() const;
    void UpdatePageBed();
    void ActOnMenuHandBack(float dt);
    void TickVictory();
    void TickDefeat();
    void TickCredits(float dt);
    void TickSongBrowser(float dt);

    // Gameplay update steps.
    void UpdatePlaying(float dt);
    void UpdateLoading();
    void UpdateLaneBursts(float dt);
    void StartOrRunSong(float dt);
    void UpdatePopups();
    void CastSpells();
    // The spell cast this frame (SpellNumber), or 0: the player's, when the mana allows it,
    // or the watched run's.
    int SpellCast(float mana);
    void UpkeepSpells(float dt);
    void CheckDefeat(float dt);
    // A fresh song record, and the song's traces in the services that keep them: no pause,
    // no spell (ended silently), no pop-up, the HUD to slide in again, the effects volume as
    // it was before the ambience raised it.
    void ResetSong();
    // What every way out of a song does: the song's scene, models, textures and battle go,
    // its effects stop, the camera goes home, and the song is reset. The music stream is the
    // caller's: a victory or defeat keeps its music playing on the result pages.
    void LeaveSong();

    // Drawing.
    // The level and the fighters. The frame's start (the clear, the board's reserved depth and
    // the level's objects that never move) is copied from the kept one while nothing it is
    // drawn from changed.
    void RenderSongScene();
    void EnableSceneSwitches();
    void RenderPlaying(float dt);
    void DrawSpellEffects();
    bool DrawBoard(float dt);
    // How far the board's opaque picture reaches up its length (its intro), -1 for a picture
    // with an alpha channel, which reserves no depth.
    float BoardDepthReach() const;
    // Writes the fretboard's footprint up to reach as the nearest depth, without colour, before
    // the level is drawn: the board covers it later in the frame, and the level's pixels under
    // it then fail the depth test instead of being shaded for nothing.
    void ReserveBoardDepth(float reach) const;
    bool DrawBarFrames(float dt);
    void DrawBarLabels() const;
    void DrawBars();
    void DrawLaneBursts();
    void DrawSongLabel(const std::string& label) const; // practice: which part, how fast; or a replay's
    GLuint ActiveBoardTexture() const;

    // The pause overlay and its menu; runs while the pause fade is above 0.
    void UpdatePauseMenu();
    void LeaveSongFromPause(int target);
    void SelectPauseItem(int index);

    void LoadFixedPictures();
    void LoadEmitters();
    // The pictures and particle effects only a song shows.
    void LoadSongPictures();
    void ReleaseSongPictures();
    // Start-up leaves what the splash does not show (decoding the sound effects, the song
    // pictures) for the frames after its first, one step a frame, so that the splash is on
    // screen sooner; a song loaded before then finishes them first.
    void RunLaterStartupStep();
    void FinishLaterStartup();
    void ContinueStartupAfterFirstFrame();

    // LoadLevel's parts for a song folder: its notes and music into the note track, and the
    // battle's lives scaled from the length of the level's own song to the folder's.
    void LoadSongFolderSong();
    void ScaleBattleToSongFolder(const char* levelChartBasePath);

    // The practice page over the free-play list: opened with P, it takes the input while open.
    void TickPracticePage(float dt);
    // The open practice page over the list it was opened from (the free-play list, or the
    // browser for practiceFolder): drawn, given the frame's input, and its run started.
    void TickOpenPracticePage();
    // The browser chose a song folder to practise: the practice page opens on its sections.
    void OpenSongFolderPractice(const std::string& folder, const std::string& difficulty);
    void EndPracticeRun();
    // After a song left for the menus: the list it was started from, the browser's or free play's.
    void BackToSongList();

    // Reads the folder for the difficulty named; nothing, with the reason said on standard
    // error and in a message box, when it cannot be played.
    static std::optional<SongFolderPlay> PrepareSongFolderOrSay(const std::string& folder, const std::string& difficulty);
    void PlayPreparedSongFolder(SongFolderPlay play, bool throughLoadingPage);

    // A watched run: its pauses are taken and shown, Back or Escape leaves it. False when
    // the song was left (this frame is over).
    bool FollowWatchedRun(float dt);
    // The watch is over once the game is back on a list or the main menu: the player's
    // offsets and controls play again.
    void EndWatchWhenLeft();

    // The replay page over the free-play list: R opens it on the selected song, whose hint
    // shows when a run of it is kept. True while it takes the frame's input.
    bool TickReplayPage();
    // The browser's song folder: the page opens on its runs of every difficulty.
    void OpenSongFolderReplays(const std::string& folder, const std::string& title);
    // The open page drawn over its list and given the frame's input; the run chosen is watched.
    void TickOpenReplayPage(bool overBrowser);

    std::optional<CReplayWatch> watch;
    CReplayPage replayPage;
    std::string replayHintSong; // the free-play song (chart and difficulty) the hint was looked up for
    bool replayHintShown = false;
    TimingOffsets offsetsBeforeWatch; // the player's, given back when the watch ends
    double watchedPauseLeft = 0.0;    // seconds a watched pause is still shown
    SpellRecorder spellRecorder;
    std::optional<SongFolderPlay> songFolder;
    std::optional<PracticeRun> practice;
    std::optional<SongFolderPlay> practiceFolder; // the browser's song the practice page is open on
    CPracticePage practicePage;
    int songsLoaded = 0;
    std::string songChartFile;
    bool songFromBrowser = false; // the song folder was chosen in the browser: back to it afterwards
    int64_t timerFrequency;
    int64_t lastCounter;
    float lastFrameSeconds = 0.0f;
    int width = 0;
    int height = 0;
    bool initialized = false;
    int laterStartupSteps = 0; // still to run
    bool firstFrameDrawn = false;
    bool songPicturesLoaded = false;
};

// The notes of a song just loaded into the track, as the result pages count them.
std::vector<ResultNote> ResultNotesOf(const CNoteTrack& track);
// The chart's side of the detailed figures of the song being loaded.
void SetResultsChart(std::vector<SongSection> sections, const std::vector<ResultNote>& notes);

// The one game object.
CGame& TheGame();
