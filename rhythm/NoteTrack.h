#pragma once
// The rhythm part of a song: the notes of the chart, the song clock, the scrolling notes and
// hold tails, the judging of fret and strum input, and the drawing of fret buttons, tails and
// hit flashes. Fretboard world units: lane i is centred on x = 0.235 i - 0.47, notes move
// towards -y at 3 units per second. The song clock is the music's playback position (after a
// pre-roll on frame time); every note is drawn where the clock puts it, centred on its fret
// button when it is exactly on time, and every fret change and strum is judged at its own
// moment, so that verdicts and scores are the same at any frame rate.
#include "rhythm/LaneFlags.h"
#include "rhythm/PlaySource.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <vector>

class CGuitar;
struct PlayEvent;
class CPlayerStats;
class CQRT_DirectInput;
class CSceneObject;
class CSoundManager;
struct MusicStems;
class CSpellState;

struct CFretButton {
    int32_t textureSlot = 0;
    bool pressed = false;
    int32_t keyCode = 0; // 44 + lane: which of the guitar's five fret queries feeds it
    float yTop = -2.7f;
    float yBottom = -3.0f;
    float xLeft = 0.0f;
    float xRight = 0.0f;
};

struct CNote {
    float time = 0.0f;       // chart ms * 0.001 + 5.0; on time 1.583 s later (NoteOnTime)
    float y = 3.0f;          // drawn position, from the song clock
    bool open = false;       // struck with no fret held; drawn as a bar across the board (lane 2)
    float holdLength = 0.0f; // seconds; > 0 gives a hold tail
    int32_t lane = 0;
    uint8_t hammerOn = 0;
    bool struck = false;     // hit without a strum; scrolls on, invisible, until the miss line
    CSceneObject* sceneObject = nullptr; // owned by the scene registry
};

// A hold tail is tied to its note by lane and time.
struct CHoldTail {
    float time = 0.0f; // its note's
    float y = 3.0f;
    float length = 0.0f; // seconds
    int32_t lane = 0;
    bool held = false;
    bool open = false; // the tail of an open note: held with no fret
};

// How the board shows the lanes to the player. noteSpeed multiplies the scroll speed: notes
// come into view later (faster) or earlier (slower) and still reach the strike line at their
// time, so judging does not change. mirrored (left-handed play) draws lane 0 on the right and
// reads the frets mirrored, so the fret the player presses still hits the lane drawn there.
struct BoardLayout {
    float noteSpeed = 1.0f;
    bool mirrored = false;
};

// A note of a song folder's chart, in the units of the game's own charts.
struct ImportedNote {
    float timeMs = 0.0f;
    int32_t lane = 0; // 0..4; ignored for an open note
    float lengthCs = 0.0f;
    bool hammerOn = false;
    bool open = false;
};

class CNoteTrack {
public:
    CNoteTrack() = default;
    CNoteTrack(const CNoteTrack&) = delete;
    CNoteTrack& operator=(const CNoteTrack&) = delete;

    // Once per level load, with the GL context current: takes the services, loads the twenty
    // textures and resets the buttons and flashes. laneFlags and pauseFade belong to the game
    // and must outlive the track's use of them; judging resumes a paused song only once
    // pauseFade has run down to 0.
    void Initialize(LaneFlags& laneFlags, const float& pauseFade);
    // The note model's scene-mesh index and the texture-manager indices of the five normal and
    // the five hammer-on note pictures (lanes 0..4 each); AddNote uses them. Without a
    // registered mesh the notes have no scene objects.
    void SetNoteModel(int meshIndex, const int (&textureIds)[2 * kLaneCount]);
    // Before a song is loaded; holds until changed (the default is the designed board).
    void SetBoardLayout(const BoardLayout& layout);
    const BoardLayout& Board() const { return board; }
    // The place on the board (0 leftmost) where a lane is drawn.
    int LaneSlot(int lane) const { return board.mirrored ? kLaneCount - 1 - lane : lane; }
    // The fret (0 the first, green) that plays a lane: mirrored with the board.
    int FretOfLane(int lane) const { return LaneSlot(lane); }

    // Practice of a part of the song, for the next LoadSong (Initialize puts the whole song
    // at full speed back): only the notes of chart times [fromMs, toMs) are played, the clock
    // starts at fromMs (the pre-roll leads into it, the music starts there), and the song
    // runs at speed (0.5 .. 1) with its music stretched, so the board, the clock and every
    // judging follow the slowed music.
    void SetPractice(float fromMs, float toMs, double speed);
    double Speed() const { return speed; }

    // Opens the music stream and reads the chart into the pending notes; arms the pre-roll.
    // An empty chart or music name loads nothing.
    void LoadSong(const char* chartFile, const char* musicFile);
    // The same for the notes of a song folder's chart, which follow their formats' rules on
    // top of the game's: a fret held for another lane's tail does not spoil the frets of a
    // note under it, and open notes are struck with no fret held. Its stems play together.
    void LoadImportedSong(const std::vector<ImportedNote>& notes, const MusicStems& music);
    // time in ms, length in 1/100 s, as the chart holds them. Lanes outside 0..4 are ignored.
    void AddNote(float time, int32_t lane, float length, uint8_t hammerOn, bool open = false);

    // Advances the clock, activates and places notes, retires those whose time has passed
    // (judged up to the previous update). False once the song has no notes or tails left.
    bool Update(float dt);
    bool IsPlaying(float dt) { return Update(dt); }
    // Reads the frame's input and judges each fret change and strum at its own song time;
    // scores holds up to now. Once per frame, after drawing.
    void Judge();
    // The song-clock moment a note is exactly on time.
    static double NoteOnTime(const CNote& note);
    // -1 when the held frets do not match the candidates (indices into the active notes),
    // otherwise how many of them make up the note or chord to hit.
    int32_t CheckFrets(std::vector<int32_t> candidates) const;

    // Told every fret change and strum as it is judged, with the song time it is judged at
    // (a run's journal for its replay); empty for none. Stays over songs.
    using PlayRecorder = std::function<void(const PlayEvent& event, double songTime)>;
    void SetPlayRecorder(PlayRecorder recorder) { playRecorder = std::move(recorder); }
    // A kept run played back: its events are judged at their own song times in place of the
    // controls, whose frets and strums are read and dropped (the watcher's hands play
    // nothing). Empty: the controls play. Stays over songs.
    void SetPlaySource(PlaySource source) { playSource = std::move(source); }
    bool PlaysFromSource() const { return static_cast<bool>(playSource); }
    // The song time up to which input has been judged: the last judging's moment.
    double JudgedUntil() const { return judgedUntil; }

    // Pausing pauses music and effects at once; unpausing leaves them paused until judging
    // sees the game's pause fade run out.
    void TogglePause();
    // Carries out a pending resume at once: music and effects play again. Judging calls it
    // once the pause fade has run out; the game may call it to hear other music at once.
    void ResumePendingSound();
    // Frees every note and tail, restores a dimmed music volume, releases the music stream.
    void ClearSong();

    // Draws tails, fret buttons and hit flashes in the fretboard's 3D view, ages the flashes
    // and runs the slash overlay's timer.
    void Render(float dt);
    void ReleaseTextures();

    bool IsPaused() const { return paused; }
    bool IsResumePending() const { return resumePending; }
    int32_t TotalNotes() const { return totalNotes; }
    float Clock() const { return static_cast<float>(clock); }
    bool IsHolding() const;
    bool IsLaneHeld(int lane) const { return laneHold[lane]; }
    bool LaneTailsApart() const { return tailsApart; }
    bool IsArmed() const { return armed; }
    bool MusicStarted() const { return musicStarted; }
    const std::list<std::unique_ptr<CNote>>& PendingNotes() const { return pending; }
    const std::vector<std::unique_ptr<CNote>>& ActiveNotes() const { return active; }
    const std::vector<std::unique_ptr<CHoldTail>>& HoldTails() const { return tails; }
    bool FlashOn(int lane) const { return flashOn[lane]; }
    bool AnyFlashOn() const { return flashAny; }

private:
    void StartSong(); // after the notes are added
    void AdvanceClock(float dt);
    void ActivateDueNotes();
    void PlaceNotes();
    int RetireNotes(); // the notes that passed the miss line unplayed
    void RetireTails();
    double JudgingClock() const;
    void JudgeEvent(const PlayEvent& event, double songTime);
    // An event at its song time (kept in order after those judged), the held tails scored up to it.
    void JudgeInOrder(const PlayEvent& event, double songTime, double now);
    // Judging of the play source's events up to now, in place of the controls'.
    void JudgeFromSource(double now);
    // The end of every judging: holds scored and hammer-ons judged up to now.
    void FinishJudging(double now);
    // Judges the notes whose window meets (from, to]: a strum at to, or hammer-ons.
    bool RunJudgingPass(bool strum, double from, double to); // true for a strum with no candidate note
    size_t HammerOnIndex() const;
    void HitNote(size_t index, bool strum);
    void EndHold(int lane);
    void ReleaseAllTails();
    bool FretIgnored(int lane) const { return tailsApart && laneHold[lane]; }
    void ScoreHoldsUntil(double songTime);
    double HeldTailsEnd() const; // song time at which the last held tail ends
    void CountMiss();
    void BooOnLowMorale();

    void RenderHoldTails();
    void RenderOpenNotes();
    void RenderFretButtons();
    void RenderHitFlashes(float dt);

    CFretButton buttons[kLaneCount];
    std::list<std::unique_ptr<CNote>> pending;
    int32_t totalNotes = 0;
    double clock = 0.0;
    double previousClock = 0.0;  // of the previous update: notes retire up to it
    double judgedUntil = 0.0;    // song time up to which input has been judged
    double holdScoredUntil = 0.0;
    std::vector<std::unique_ptr<CNote>> active; // an entry is null from a strum hit until the next Update
    std::vector<std::unique_ptr<CHoldTail>> tails;
    int32_t noteSpeed = 3;
    double speed = 1.0;            // song seconds a second (practice plays slower)
    float fromMs = 0.0f;           // the part played: chart times [fromMs, toMs)
    float toMs = 1e30f;
    BoardLayout board;
    CQRT_DirectInput* input = nullptr;
    CGuitar* guitar = nullptr;
    CSoundManager* sound = nullptr;
    bool musicStarted = false;
    bool laneHold[kLaneCount] = {}; // the lane's tail is being held
    bool openHold = false;          // an open note's tail is held
    bool tailsApart = false;        // the rules of a song folder's chart (LoadImportedSong)
    bool flashOn[kLaneCount] = {};
    float flashTime[kLaneCount] = {};
    bool flashAny = false;
    unsigned int textures[20] = {};
    bool texturesLoaded = false;
    bool paused = false;
    bool resumePending = false;
    bool armed = false;
    CPlayerStats* stats = nullptr;
    CSpellState* spells = nullptr;

    LaneFlags* lanes = nullptr;
    const float* pauseFade = nullptr;
    PlayRecorder playRecorder;
    PlaySource playSource;
    int noteMesh = -1;
    int noteTextureIds[2 * kLaneCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};
