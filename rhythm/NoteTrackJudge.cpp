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
#include "rhythm/TimingOffsets.h"
#include "platform/Clock.h"
#include "scene/SceneRegistry.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdlib>

using namespace notetrack;

namespace {

constexpr int kMissSoundCount = 5;

// The note's hit window meets (from, to]; for a strum at t, from == to == t.
bool WindowMeets(const CNote& note, double from, double to)
{
    const double onTime = CNoteTrack::NoteOnTime(note);
    if (from == to)
        return std::fabs(to - onTime) < kHitWindowSeconds;
    return onTime - kHitWindowSeconds < to && onTime + kHitWindowSeconds > from;
}

} // namespace

bool CNoteTrack::IsHolding() const
{
    return openHold || std::any_of(std::begin(laneHold), std::end(laneHold), [](bool held) { return held; });
}

double CNoteTrack::JudgingClock() const
{
    // A fresh reading of the music: input read now may be later than the frame's clock. The
    // player hears the music the audio offset after it is mixed, and plays to what he hears.
    const double now = musicStarted ? std::max(clock, kMusicStartClock + sound->GetStreamPosition()) : clock;
    return now - SongTimingOffsets().audioMs * 0.001;
}

void CNoteTrack::Judge()
{
    input->ReadAll();
    if (*pauseFade <= 0.0f)
        ResumePendingSound();
    // While the overlay fades out after a resume the song stands still and the pause menu
    // still takes the strums and Confirm: nothing is judged until the music plays again.
    if (paused || resumePending)
        return;
    if (playSource) {
        guitar->TakePlayEvents();
        JudgeFromSource(std::max(judgedUntil, JudgingClock()));
        return;
    }
    // A pause asked for here takes effect from the next frame; this one is judged in full.
    if (guitar->Start())
        TogglePause();
    // The one place the frets become lanes: on a mirrored board the first fret plays the last
    // lane, whatever device or profile gives the frets.
    std::vector<PlayEvent> events = guitar->TakePlayEvents();
    for (PlayEvent& event : events)
        if (event.kind != PlayEvent::kStrum)
            event.lane = FretOfLane(event.lane);
    const bool frets[kLaneCount] = {guitar->FretGreen(), guitar->FretRed(), guitar->FretYellow(), guitar->FretBlue(),
                                    guitar->FretOrange()};
    bool held[kLaneCount];
    for (int lane = 0; lane < kLaneCount; ++lane)
        held[lane] = frets[FretOfLane(lane)];
    if (input->KeyPressed(DIK_ESCAPE))
        TogglePause();

    const double now = std::max(judgedUntil, JudgingClock());
    // Each fret starts the frame as the last left it, unless its events then do not lead to
    // the state read now (an event read elsewhere): then the change counts from the start.
    for (int lane = 0; lane < kLaneCount; ++lane) {
        bool state = buttons[lane].pressed;
        for (const PlayEvent& event : events)
            if (event.kind != PlayEvent::kStrum && event.lane == lane)
                state = event.kind == PlayEvent::kFretDown;
        if (state != held[lane])
            JudgeEvent({held[lane] ? PlayEvent::kFretDown : PlayEvent::kFretUp, lane, 0}, judgedUntil);
    }
    const int64_t counterNow = platform::PerformanceCounter();
    for (const PlayEvent& event : events) {
        // Seconds of the song: a slowed song runs less than a second each second.
        const double age = speed * static_cast<double>(counterNow - event.counter) /
                           static_cast<double>(platform::PerformanceFrequency());
        JudgeInOrder(event, now - age, now);
    }
    FinishJudging(now);
}

void CNoteTrack::JudgeInOrder(const PlayEvent& event, double songTime, double now)
{
    // In order, never before what was judged already (the pre-roll knows no earlier time).
    songTime = std::clamp(songTime, judgedUntil, now);
    ScoreHoldsUntil(songTime);
    JudgeEvent(event, songTime);
    judgedUntil = songTime;
}

void CNoteTrack::JudgeFromSource(double now)
{
    // The source gives each event once judging has reached its time, so none is moved.
    for (const TimedPlayEvent& play : playSource(now))
        JudgeInOrder(play.event, play.songTime, now);
    FinishJudging(now);
}

void CNoteTrack::FinishJudging(double now)
{
    ScoreHoldsUntil(now);
    // Hammer-ons may come into the window while the right frets are held.
    if (armed && RunJudgingPass(false, judgedUntil, now))
        CountMiss();
    judgedUntil = now;
    for (int i = 0; i < kLaneCount; ++i)
        lanes->laneHolding[i] = laneHold[i];
}

void CNoteTrack::JudgeEvent(const PlayEvent& event, double songTime)
{
    if (playRecorder)
        playRecorder(event, songTime);
    switch (event.kind) {
    case PlayEvent::kFretDown:
        if (buttons[event.lane].pressed)
            return;
        buttons[event.lane].pressed = true;
        if (armed)
            RunJudgingPass(false, songTime, songTime);
        return;
    case PlayEvent::kFretUp:
        if (!buttons[event.lane].pressed)
            return;
        buttons[event.lane].pressed = false;
        EndHold(event.lane);
        if (armed)
            RunJudgingPass(false, songTime, songTime);
        return;
    case PlayEvent::kStrum:
        // A strum with an empty board, or with no note in its window, is a miss.
        if (active.empty() || RunJudgingPass(true, songTime, songTime))
            CountMiss();
        return;
    }
}

void CNoteTrack::EndHold(int lane)
{
    laneHold[lane] = false;
    for (const std::unique_ptr<CHoldTail>& tail : tails)
        if (tail && tail->lane == lane)
            tail->held = false;
}

void CNoteTrack::ReleaseAllTails()
{
    for (bool& held : laneHold)
        held = false;
    openHold = false;
}

void CNoteTrack::ScoreHoldsUntil(double songTime)
{
    if (songTime <= holdScoredUntil)
        return;
    // A tail earns nothing past its end, however late the update that takes it off comes:
    // the score does not depend on the frame rate.
    if (IsHolding())
        stats->HoldFor(std::max(0.0, std::min(songTime, HeldTailsEnd()) - holdScoredUntil));
    holdScoredUntil = songTime;
}

double CNoteTrack::HeldTailsEnd() const
{
    double end = 0.0;
    for (const std::unique_ptr<CHoldTail>& tail : tails)
        if (tail && tail->held && (tail->open ? openHold : laneHold[tail->lane]))
            end = std::max(end, OnTime(tail->time) + tail->length + kTailBeyondSeconds);
    return end;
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

bool CNoteTrack::RunJudgingPass(bool strum, double from, double to)
{
    armed = true;
    const size_t hammerOnIndex = HammerOnIndex();
    std::vector<int32_t> candidates;
    for (int lane = 0; lane < kLaneCount; ++lane) {
        for (size_t n = 0; n < active.size(); ++n) {
            const CNote* note = active[n].get();
            if (!note || note->lane != lane || !WindowMeets(*note, from, to))
                continue;
            // Without a strum only a hammer-on note at the hammer-on index can be hit; a
            // hammer-on is any note drawn with the hammer-on picture.
            if (strum || (note->hammerOn != 0 && n == hammerOnIndex))
                candidates.push_back(static_cast<int32_t>(n));
            break;
        }
    }
    if (candidates.empty())
        return strum;

    // Wrong frets: nothing is hit and no miss is counted; the notes may still be struck.
    if (CheckFrets(candidates) < 0)
        return false;
    // The chord is the notes of the first candidate's time whose frets are held; an open
    // note is hit alone.
    const CNote& first = *active[candidates[0]];
    const float chordTime = first.time;
    if (first.open) {
        HitNote(static_cast<size_t>(candidates[0]), strum);
        return false;
    }
    for (const int32_t index : candidates) {
        const CNote* note = active[index].get();
        if (note && note->time == chordTime && !note->open && buttons[note->lane].pressed)
            HitNote(static_cast<size_t>(index), strum);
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
    if (!note.struck) {
        for (const std::unique_ptr<CHoldTail>& tail : tails) {
            if (tail && tail->lane == note.lane && tail->time == note.time && tail->open == note.open) {
                tail->held = true;
                if (tail->open)
                    openHold = true;
                else
                    laneHold[tail->lane] = true;
            }
        }
    }
    if (note.sceneObject)
        CSceneRegistry::Instance().RemoveFromTrackList(note.sceneObject);
    lanes->laneHitActive[note.lane] = true;
    lanes->laneHitNew[note.lane] = true;
    RestoreMusic(*sound);
    flashOn[note.lane] = true;
    flashTime[note.lane] = 0.0f; // each flash shows its whole time
    flashAny = true;

    if (!note.struck) {
        stats->NoteHit(spells->IsAnyActive());
        stats->results.NoteHit(ChartMs(note.time), note.hammerOn != 0);
        if (stats->morale == 75 || stats->morale == 24)
            sound->PlaySound(sound::kCheer);
        if (spells->healing)
            spells->HealingHit();
        if (spells->damage) {
            spells->DamageHit();
            spells->slashOverlay = true;
            spells->slashTimer = 0.0f; // each slash shows its whole time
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
