// Fret input and the judging of hits, holds and misses.
#include "rhythm/NoteTrack.h"

#include "input/Guitar.h"
#include "input/QRT_DirectInput.h"
#include "media/SoundIds.h"
#include "media/SoundManager.h"
#include "rhythm/MusicDimming.h"
#include "rhythm/NoteTrackInternal.h"
#include "rhythm/PlayerStats.h"
#include "rhythm/SpellState.h"
#include "scene/SceneRegistry.h"

#include <cmath>
#include <cstdlib>

using namespace notetrack;

namespace {

constexpr int kMissSoundCount = 5;

bool InHitWindow(const CNote& note) { return std::fabs(note.y - kStrikeLineY) < kHitWindow; }

} // namespace

void CNoteTrack::Judge()
{
    input->ReadAll();
    if (*pauseFade <= 0.0f)
        ResumePendingSound();
    // While the overlay fades out after a resume the song stands still and the pause menu
    // still takes the strums and Confirm: nothing is judged until the music plays again.
    if (paused || resumePending)
        return;
    // A pause asked for here takes effect from the next frame; this one is judged in full.
    if (guitar->Start())
        TogglePause();
    const bool strum = guitar->Strum();
    if (input->KeyPressed(DIK_ESCAPE))
        TogglePause();

    ReadFrets();
    if (!holding) {
        for (bool& hold : laneHold)
            hold = false;
        openHold = false;
    } else {
        stats->HoldTick();
    }

    bool miss = false;
    if ((strum && !active.empty()) || armed)
        miss = RunJudgingPass(strum);
    else if (strum)
        miss = true; // a strum with an empty board

    for (int i = 0; i < kLaneCount; ++i)
        lanes->laneHolding[i] = laneHold[i];
    if (miss)
        CountMiss();
}

void CNoteTrack::ReadFrets()
{
    for (int i = 0; i < kLaneCount; ++i) {
        bool held;
        switch (buttons[i].keyCode - kFirstFretKeyCode) {
        case 0: held = guitar->FretGreen(); break;
        case 1: held = guitar->FretRed(); break;
        case 2: held = guitar->FretYellow(); break;
        case 3: held = guitar->FretBlue(); break;
        case 4: held = guitar->FretOrange(); break;
        default: continue;
        }
        buttons[i].pressed = held;
        if (!held && laneHold[i]) {
            if (tailsApart)
                ReleaseLane(i);
            else
                holding = false;
        }
    }
}

void CNoteTrack::CountMiss()
{
    DimMusic(*sound);
    const int r = std::rand() % kMissSoundCount;
    armed = false;
    sound->PlaySound(sound::kMissedNote1 + r);
    stats->StrumMiss();
    BooOnLowMorale();
}

size_t CNoteTrack::HammerOnIndex() const
{
    if (active.empty() || !active[0] || !active[0]->struck)
        return 0;
    if (pending.empty() || active.size() == 1)
        return 0;
    for (size_t i = 1; i < active.size(); ++i)
        if (active[i] && !active[i]->struck)
            return i;
    return active.size();
}

bool CNoteTrack::RunJudgingPass(bool strum)
{
    armed = true;
    const size_t hammerOnIndex = HammerOnIndex();
    std::vector<int32_t> candidates;
    for (int lane = 0; lane < kLaneCount; ++lane) {
        for (size_t n = 0; n < active.size(); ++n) {
            const CNote* note = active[n].get();
            if (!note || note->lane != lane || !InHitWindow(*note))
                continue;
            // Without a strum only a hammer-on note at the hammer-on index can be hit.
            if (strum || (note->hammerOn == 1 && n == hammerOnIndex))
                candidates.push_back(static_cast<int32_t>(n));
            break;
        }
    }
    if (candidates.empty())
        return strum;

    const int32_t hits = CheckFrets(candidates);
    // Wrong frets: nothing is hit and no miss is counted; the notes may still be struck.
    for (int32_t k = 0; k < hits; ++k) {
        for (const int32_t index : candidates) {
            if (active[index]) {
                HitNote(static_cast<size_t>(index), strum);
                break;
            }
        }
    }
    return false;
}

int32_t CNoteTrack::CheckFrets(std::vector<int32_t> candidates) const
{
    if (candidates.empty() || !active[candidates[0]])
        return -1;
    // An open note is struck with no fret held (a fret holding another lane's tail aside).
    if (active[candidates[0]]->open) {
        for (int lane = 0; lane < kLaneCount; ++lane)
            if (buttons[lane].pressed && !FretIgnored(lane))
                return -1;
        return 1;
    }
    // Chords are notes of bit-identical time.
    const float chordTime = active[candidates[0]]->time;
    bool chordLane[kLaneCount] = {};
    int32_t noteCount = 0;
    int lowestLane = kLaneCount;
    for (const int32_t index : candidates) {
        const CNote* note = active[index].get();
        if (!note || note->time != chordTime || note->open)
            continue;
        chordLane[note->lane] = true;
        ++noteCount;
        if (note->lane < lowestLane)
            lowestLane = note->lane;
    }
    // Frets below the lowest lane may be held; above it only those of the chord (and, under a
    // song folder's rules, those holding another lane's tail).
    for (int lane = lowestLane; lane < kLaneCount; ++lane)
        if (buttons[lane].pressed != chordLane[lane] && (chordLane[lane] || !FretIgnored(lane)))
            return -1;
    return noteCount;
}

void CNoteTrack::HitNote(size_t index, bool strum)
{
    CNote& note = *active[index];
    for (const std::unique_ptr<CHoldTail>& tail : tails) {
        if (tail && tail->y == note.y) {
            tail->held = true;
            holding = true;
            if (tail->open)
                openHold = true;
            else
                laneHold[tail->lane] = true;
            stats->HoldTick();
        }
    }
    if (note.sceneObject)
        CSceneRegistry::Instance().RemoveFromTrackList(note.sceneObject);
    lanes->laneHitActive[note.lane] = true;
    lanes->laneHitNew[note.lane] = true;
    RestoreMusic(*sound);
    flashOn[note.lane] = true;
    flashAny = true;

    if (!note.struck) {
        stats->NoteHit(spells->IsAnyActive());
        if (stats->morale == 75 || stats->morale == 24)
            sound->PlaySound(sound::kCheer);
        if (spells->healing)
            spells->HealingHit();
        if (spells->damage) {
            spells->DamageHit();
            spells->slashOverlay = true;
        }
        if (spells->amplify)
            spells->StartAmplifyLoop();
        if (spells->defence)
            spells->StartDefenceLoop();
        armed = true;
    }

    if (strum)
        active[index].reset();
    else
        note.struck = true; // scrolls on, invisible, until the miss line
}
