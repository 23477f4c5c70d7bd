#pragma once
// The rhythm part of a song: the notes of the chart, the song clock, the scrolling notes and
// hold tails, the judging of fret and strum input, and the drawing of fret buttons, tails and
// hit flashes. Fretboard world units: lane i is centred on x = 0.235 i - 0.47, notes enter at
// y = 3.0 and move towards -y at 3 units per second, the strike line is y = -2.75.
#include "rhythm/LaneFlags.h"

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class CGuitar;
class CPlayerStats;
class CQRT_DirectInput;
class CSceneObject;
class CSoundManager;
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
    float time = 0.0f;       // song-clock seconds: chart ms * 0.001 + 5.0
    float y = 3.0f;          // scroll position
    float holdLength = 0.0f; // seconds; > 0 gives a hold tail
    int32_t lane = 0;
    uint8_t hammerOn = 0;
    bool struck = false;     // hit without a strum; scrolls on, invisible, until the miss line
    bool open = false;       // struck with no fret held; drawn as a bar across the board (lane 2)
    CSceneObject* sceneObject = nullptr; // owned by the scene registry
};

// A hold tail is tied to its note by position only: both start at y = 3.0 in the same update
// and move by the same amounts.
struct CHoldTail {
    float y = 3.0f;
    float length = 0.0f; // seconds
    int32_t lane = 0;
    bool held = false;
    bool open = false; // the tail of an open note: held with no fret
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

    // Opens the music stream and reads the chart into the pending notes; arms the pre-roll.
    // An empty chart or music name loads nothing.
    void LoadSong(const char* chartFile, const char* musicFile);
    // The same for the notes of a song folder's chart, which follow their formats' rules on
    // top of the game's: each lane's tail is held on its own (a fret held for a tail does not
    // spoil the frets of a note under it), and open notes are struck with no fret held.
    void LoadImportedSong(const std::vector<ImportedNote>& notes, const char* musicFile);
    // time in ms, length in 1/100 s, as the chart holds them. Lanes outside 0..4 are ignored.
    void AddNote(float time, int32_t lane, float length, uint8_t hammerOn, bool open = false);

    // Advances the clock, activates, scrolls and retires notes. False once the song has no
    // notes or tails left.
    bool Update(float dt);
    bool IsPlaying(float dt) { return Update(dt); }
    // Reads the frame's input and judges hits, holds and misses; once per frame, after drawing.
    void Judge();
    // -1 when the held frets do not match the candidates (indices into the active notes),
    // otherwise how many of them make up the note or chord to hit.
    int32_t CheckFrets(std::vector<int32_t> candidates) const;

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
    float Clock() const { return clock; }
    bool IsHolding() const { return holding; }
    bool LaneTailsApart() const { return tailsApart; }
    bool LaneHeld(int lane) const { return laneHold[lane]; }
    bool IsArmed() const { return armed; }
    bool MusicStarted() const { return musicStarted; }
    const std::list<std::unique_ptr<CNote>>& PendingNotes() const { return pending; }
    const std::vector<std::unique_ptr<CNote>>& ActiveNotes() const { return active; }
    const std::vector<std::unique_ptr<CHoldTail>>& HoldTails() const { return tails; }
    bool FlashOn(int lane) const { return flashOn[lane]; }
    bool AnyFlashOn() const { return flashAny; }

private:
    void AdvanceClock(float dt);
    void ActivateDueNotes();
    bool ScrollNotes(float dt); // true when a note passed the miss line unplayed
    void ScrollTails(float dt);
    void ReadFrets();
    bool RunJudgingPass(bool strum); // true for a strum with no candidate note
    size_t HammerOnIndex() const;
    void HitNote(size_t index, bool strum);
    void CountMiss();
    // Letting go of tails: every one (the game's rule), one tail's own (a song folder's).
    void ReleaseAllTails();
    void EndHold(const CHoldTail& tail);
    void ReleaseLane(int lane);
    void ReleaseOpenTail();
    void UpdateHolding();
    bool FretIgnored(int lane) const { return tailsApart && laneHold[lane]; }
    void BooOnLowMorale();

    void RenderHoldTails();
    void RenderOpenNotes();
    void RenderFretButtons();
    void RenderHitFlashes(float dt);

    CFretButton buttons[kLaneCount];
    std::list<std::unique_ptr<CNote>> pending;
    int32_t totalNotes = 0;
    float clock = 0.0f;
    std::vector<std::unique_ptr<CNote>> active; // an entry is null from a strum hit until the next Update
    std::vector<std::unique_ptr<CHoldTail>> tails;
    int32_t speed = 3;
    CQRT_DirectInput* input = nullptr;
    CGuitar* guitar = nullptr;
    CSoundManager* sound = nullptr;
    bool musicStarted = false;
    bool holding = false;
    bool laneHold[kLaneCount] = {};
    bool flashOn[kLaneCount] = {};
    float flashTime[kLaneCount] = {};
    bool flashAny = false;
    unsigned int textures[20] = {};
    bool texturesLoaded = false;
    bool paused = false;
    bool resumePending = false;
    bool armed = false;
    bool tailsApart = false; // the rules of a song folder's chart (LoadImportedSong)
    bool openHold = false;   // an open note's tail is held
    CPlayerStats* stats = nullptr;
    CSpellState* spells = nullptr;

    LaneFlags* lanes = nullptr;
    const float* pauseFade = nullptr;
    int noteMesh = -1;
    int noteTextureIds[2 * kLaneCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};
