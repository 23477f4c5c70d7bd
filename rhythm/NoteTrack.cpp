/*
 * Carries a song's notes from loading to the miss line along one song clock. Loading appends the
 * accepted notes to the pending list and StartSong sets the clocks; Update then moves due notes to
 * the active list, places them for drawing and drops those past the miss line. The clock runs on
 * frame time through the pre-roll and afterwards follows the music stream. Initialize must come
 * first, and practice limits and the note model before loading, because AddNote reads them.
 * ClearSong empties the lists; loading itself does not.
 */
#include "rhythm/NoteTrack.h"

#include "media/SoundIds.h"
#include "media/SoundManager.h"
#include "media/TextureFile.h"
#include "media/TextureManager.h"
#include "input/Guitar.h"
#include "input/QRT_DirectInput.h"
#include "rhythm/MusicDimming.h"
#include "rhythm/NoteTrackInternal.h"
#include "rhythm/PlayerStats.h"
#include "rhythm/SpellState.h"
#include "rhythm/TimingOffsets.h"
#include "scene/SceneObject.h"
#include "scene/SceneRegistry.h"

#include <GL/gl.h>

#include <algorithm>

using namespace notetrack;

namespace {

// Process-wide pre-roll state of the song.
bool preRoll = true;
double preRollClock = 0.0;

// The slot indexes the track's 20 texture names; the table below fills slots 0 to 19 once each,
// though not in numeric order.
struct TextureFile {
    int slot;
    const char* path;
};

// In the order they are loaded.
constexpr TextureFile kTrackTextures[] = {
    {0, "Assets/Images/Textures/GreenButton.tga"},
    {1, "Assets/Images/Textures/RedButton.tga"},
    {2, "Assets/Images/Textures/YellowButton.tga"},
    {3, "Assets/Images/Textures/BlueButton.tga"},
    {4, "Assets/Images/Textures/OrangeButton.tga"},
    {15, "Assets/Images/Textures/GreenButtonPress.tga"},
    {16, "Assets/Images/Textures/RedButtonPress.tga"},
    {17, "Assets/Images/Textures/YellowButtonPress.tga"},
    {18, "Assets/Images/Textures/BlueButtonPress.tga"},
    {19, "Assets/Images/Textures/OrangeButtonPress.tga"},
    {5, "Assets/Images/Textures/greenmagic.tga"},
    {6, "Assets/Images/Textures/redmagic.tga"},
    {7, "Assets/Images/Textures/yellowmagic.tga"},
    {8, "Assets/Images/Textures/bluemagic.tga"},
    {9, "Assets/Images/Textures/orangemagic.tga"},
    {10, "Assets/Images/NotesHit/KZ_GreenHit.tga"},
    {11, "Assets/Images/NotesHit/KZ_RedHit.tga"},
    {12, "Assets/Images/NotesHit/KZ_YellowHit.tga"},
    {13, "Assets/Images/NotesHit/KZ_BlueHit.tga"},
    {14, "Assets/Images/NotesHit/KZ_OrangeHit.tga"},
};

} // namespace

void CNoteTrack::Initialize(LaneFlags& laneFlags, const float& fade)
{
    input = &CQRT_DirectInput::Instance();
    guitar = &CGuitar::Instance();
    lanes = &laneFlags;
    pauseFade = &fade;

    ReleaseTextures();
    glGenTextures(20, textures);
    texturesLoaded = true;
    for (const TextureFile& file : kTrackTextures)
        LoadTextureFile(file.path, textures[file.slot], texture_settings::kNoteTrackPicture);

    for (int i = 0; i < kLaneCount; ++i) {
        CFretButton& button = buttons[i];
        button.textureSlot = i;
        button.pressed = false;
        button.keyCode = kFirstFretKeyCode + i;
        button.yTop = kButtonsTopY;
        button.yBottom = kButtonsBottomY;
        laneHold[i] = false;
        flashOn[i] = false;
        flashTime[i] = 0.0f;
    }

    // Recomputes the button edges from the layout already stored, so a layout chosen before this
    // call survives, unlike the practice range reset below.
    SetBoardLayout(board);
    sound = &CSoundManager::Instance();
    SetPractice(0.0f, 1e30f, 1.0);
    clock = 0.0;
    flashAny = false;
    armed = false;
    stats = &CPlayerStats::Instance();
    spells = &CSpellState::Instance();
}

void CNoteTrack::SetBoardLayout(const BoardLayout& layout)
{
    board = layout;
    for (int i = 0; i < kLaneCount; ++i) {
        // Buttons are 0.26 wide but 0.235 apart, so neighbours overlap by 0.025. Lane 0 spans -0.6
        // to -0.34 normally; mirrored, it takes slot 4 and spans 0.34 to 0.6.
        buttons[i].xLeft = 0.235f * static_cast<float>(LaneSlot(i)) - 0.6f;
        buttons[i].xRight = 0.235f * static_cast<float>(LaneSlot(i)) - 0.34f;
    }
}

void CNoteTrack::SetPractice(float from, float to, double songSpeed)
{
    fromMs = std::max(0.0f, from);
    toMs = to;
    speed = std::clamp(songSpeed, 0.5, 1.0);
}

void CNoteTrack::SetNoteModel(int meshIndex, const int (&textureIds)[2 * kLaneCount])
{
    noteMesh = meshIndex;
    for (int i = 0; i < 2 * kLaneCount; ++i)
        noteTextureIds[i] = textureIds[i];
}

void CNoteTrack::LoadSong(const char* chartFile, const char* musicFile)
{
    if (!chartFile || !musicFile || chartFile[0] == '\0' || musicFile[0] == '\0')
        return;
    // The music is prepared even when the chart cannot be read.
    sound->CreateStream(musicFile, false);
    std::vector<ChartNote> chart;
    ReadSongChart(chartFile, chart);
    for (const ChartNote& note : chart)
        AddNote(note.timeMs, note.lane, note.lengthCs, note.hammerOn);
    tailsApart = false;
    StartSong();
}

void CNoteTrack::LoadImportedSong(const std::vector<ImportedNote>& notes, const MusicStems& music)
{
    if (music.paths.empty())
        return;
    sound->CreateStream(music, false);
    for (const ImportedNote& note : notes)
        AddNote(note.timeMs, note.lane, note.lengthCs, note.hammerOn ? 1 : 0, note.open);
    tailsApart = true;
    StartSong();
}

void CNoteTrack::StartSong()
{
    totalNotes = static_cast<int32_t>(pending.size());
    // The pre-roll leads into the part played: the clock starts where its music does.
    const double start = static_cast<double>(fromMs) * 0.001;
    // Resetting these together keeps the previous song's times from retiring notes or scoring
    // holds in this one.
    clock = previousClock = judgedUntil = holdScoredUntil = start;
    preRollClock = start;
    ReleaseAllTails();
    musicStarted = false;
    preRoll = true;
}

void CNoteTrack::AddNote(float time, int32_t lane, float length, uint8_t hammerOn, bool open)
{
    if (open)
        lane = kOpenNoteLane;
    // Tested in chart milliseconds, start included and end excluded: for a part from 30000 to
    // 60000, a note at 30000 stays and one at 60000 is dropped.
    if (lane < 0 || lane >= kLaneCount || time < fromMs || time >= toMs)
        return;
    auto note = std::make_unique<CNote>();
    // Chart milliseconds become seconds plus 5: a note at 2000 is stored as 7.0 and, 1.583 s later
    // by OnTime, is on time at clock 8.583.
    note->time = time * 0.001f + 5.0f;
    note->y = kEntryY;
    note->holdLength = length * 0.01f;
    note->lane = lane;
    note->hammerOn = hammerOn;
    note->open = open;

    // An open note is drawn by the track as a bar across the board, not as a note model.
    if (CSceneObject* object = open ? nullptr : CSceneRegistry::Instance().CreateSceneObject(noteMesh)) {
        object->Rotate(1.5f, 0.0f, 0.0f);
        object->Scale(0.1f, 0.1f, 0.1f);
        object->SetTranslation(LaneCentreX(LaneSlot(lane)), kEntryY, 0.0f);
        object->SetShown(false);
        // Normal pictures take the first five entries and hammer-on ones the next five: a
        // hammer-on in lane 3 reads index 8.
        const int textureId = noteTextureIds[(hammerOn != 0 ? kLaneCount : 0) + lane];
        object->SetTexture(CTextureManager::Instance().GetTexture(textureId));
        note->sceneObject = object;
    }
    pending.push_back(std::move(note));
}

double CNoteTrack::NoteOnTime(const CNote& note) { return OnTime(note.time); }

void CNoteTrack::AdvanceClock(float dt)
{
    previousClock = clock;
    if (!preRoll) {
        // Should the reported position step back, the maximum holds the clock still; notes are
        // retired by comparing times with it, so it must not run backwards.
        clock = std::max(clock, kMusicStartClock + sound->GetStreamPosition());
        return;
    }
    preRollClock += dt * speed;
    clock = preRollClock;
    // With fromMs at 30000 the clock begins at 30.0 and this threshold lies 30 s past
    // kMusicStartClock, so playback begins 30 s into the music plus whatever the last frame
    // overshot.
    if (!musicStarted && preRollClock >= kMusicStartClock + static_cast<double>(fromMs) * 0.001) {
        musicStarted = true;
        preRoll = false;
        // The music starts where the clock already is, so the clock runs on without a step.
        sound->SetMusicSpeed(speed);
        sound->PlayStream(preRollClock - kMusicStartClock);
        sound->SetMusicSpeed(1.0); // the songs that follow (the menus' music) as written
        sound->StopEffects();
    }
}

bool CNoteTrack::Update(float dt)
{
    if (!paused)
        AdvanceClock(dt);
    // Tested before retiring, so the update that removes the last note or tail still returns true
    // and the next one returns false.
    if (pending.empty() && active.empty() && tails.empty())
        return false;
    ActivateDueNotes();
    PlaceNotes();
    if (const int passed = RetireNotes(); passed > 0) {
        for (int i = 0; i < passed; ++i) {
            // Morale is checked after each note, since several can pass in one update and a later
            // one could move it off the value that triggers the boo.
            stats->NotePassed();
            BooOnLowMorale();
        }
        armed = false;
        DimMusic(*sound);
    }
    RetireTails();
    return true;
}

void CNoteTrack::ActivateDueNotes()
{
    // Only the front note is tested: one that is not due yet holds back all behind it.
    while (!pending.empty() && pending.front()->time - LeadTime(board.noteSpeed) < clock) {
        std::unique_ptr<CNote>& note = pending.front();
        if (note->sceneObject) {
            note->sceneObject->SetShown(true);
            CSceneRegistry::Instance().AddToTrackList(note->sceneObject);
        }
        if (note->holdLength > 0.0f) {
            // The tail is an object of its own, so it can scroll on after its note has gone. It
            // copies from the note before the move below empties the pointer.
            auto tail = std::make_unique<CHoldTail>();
            tail->time = note->time;
            tail->length = note->holdLength;
            tail->lane = note->lane;
            tail->open = note->open;
            tails.push_back(std::move(tail));
        }
        active.push_back(std::move(note));
        pending.pop_front();
    }
}

void CNoteTrack::PlaceNotes()
{
    // The picture is seen the video offset after it is drawn: draw that far ahead.
    const double drawClock = clock + SongTimingOffsets().videoMs * 0.001;
    for (const std::unique_ptr<CNote>& note : active) {
        if (!note)
            continue;
        note->y = BoardY(OnTime(note->time), drawClock, board.noteSpeed);
        // Element 13 is the y translation of a column-major matrix; x stays as AddNote set it.
        if (note->sceneObject)
            note->sceneObject->Transform().m[13] = note->y;
    }
    for (const std::unique_ptr<CHoldTail>& tail : tails)
        if (tail)
            tail->y = BoardY(OnTime(tail->time), drawClock, board.noteSpeed);
}

int CNoteTrack::RetireNotes()
{
    int passedUnplayed = 0;
    for (auto it = active.begin(); it != active.end();) {
        CNote* note = it->get();
        if (!note) {
            it = active.erase(it);
            continue;
        }
        // Measured against the previous update's clock, not the current one: judging runs after
        // Update, so input from the time between the two may still hit this note.
        if (OnTime(note->time) + kMissDelaySeconds >= previousClock) {
            ++it;
            continue;
        }
        if (note->sceneObject) {
            note->sceneObject->SetShown(false);
            CSceneRegistry::Instance().RemoveFromTrackList(note->sceneObject);
        }
        // A note hit without a strum re-arms judging and counts nothing; one passing unplayed
        // lets go of every tail.
        if (note->struck) {
            armed = true;
        } else {
            ++passedUnplayed;
            stats->results.NotePassed(ChartMs(note->time));
            // Scoring must come before the release: held tails earn up to this note's miss line,
            // and once let go they no longer count as held.
            ScoreHoldsUntil(OnTime(note->time) + kMissDelaySeconds);
            ReleaseAllTails();
        }
        it = active.erase(it);
    }
    return passedUnplayed;
}

void CNoteTrack::RetireTails()
{
    for (auto it = tails.begin(); it != tails.end();) {
        CHoldTail* tail = it->get();
        if (!tail) {
            it = tails.erase(it);
            continue;
        }
        const double end = OnTime(tail->time) + tail->length + kTailBeyondSeconds;
        if (end >= previousClock) {
            ++it;
            continue;
        }
        // An open tail also carries a lane number, one that fretted notes use too, so its hold is
        // looked up in openHold instead of laneHold.
        if (tail->held && (tail->open ? openHold : laneHold[tail->lane])) {
            // Scored to the tail's end rather than to the clock, so a late update adds nothing
            // extra.
            ScoreHoldsUntil(end);
            if (tail->open)
                openHold = false;
            else
                EndHold(tail->lane);
        }
        it = tails.erase(it);
    }
}

void CNoteTrack::BooOnLowMorale()
{
    // The boo plays at exactly 68 or 22, not throughout the range below them.
    if (stats->morale == 68 || stats->morale == 22)
        sound->PlaySound(sound::kBoo);
}

// The sound manager's call is a toggle, so it has to run once per pause and once per completed
// resume. resumePending marks that the second call is still owed.
void CNoteTrack::TogglePause()
{
    if (paused) {
        // Music and effects stay paused until judging sees the pause fade run out.
        paused = false;
        resumePending = true;
    } else if (resumePending) {
        // Paused again before the resume took effect: the sound is still paused.
        resumePending = false;
        paused = true;
    } else {
        sound->TogglePause();
        paused = true;
    }
}

void CNoteTrack::ResumePendingSound()
{
    if (!resumePending)
        return;
    // Cleared so that a further call does nothing instead of pausing the sound again.
    resumePending = false;
    sound->TogglePause();
}

void CNoteTrack::ClearSong()
{
    pending.clear();
    // No note of this song may stay on the track list of the next one.
    for (const std::unique_ptr<CNote>& note : active)
        if (note && note->sceneObject)
            CSceneRegistry::Instance().RemoveFromTrackList(note->sceneObject);
    active.clear();
    tails.clear();
    // The sound pointer is null until Initialize has run. The volume is restored here because the
    // dimmed state is process-wide and would otherwise carry over into the next song.
    if (sound) {
        RestoreMusic(*sound);
        sound->ReleaseStream();
    }
    ReleaseAllTails();
    preRollClock = 0.0f;
}

void CNoteTrack::ReleaseTextures()
{
    if (!texturesLoaded)
        return;
    glDeleteTextures(20, textures);
    for (unsigned int& name : textures)
        name = 0;
    texturesLoaded = false;
}
