#include "game/AutoPlayer.h"

#include "input/KeyCodes.h"
#include "input/KeyTranslation.h"
#include "platform/InputInjection.h"
#include "rhythm/NoteTrack.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Strum when the note is this close to its moment: well inside the hit window of 106.7 ms.
constexpr double kStrumDistance = 0.04;
constexpr float kChordTolerance = 0.001f; // chart seconds
constexpr float kLongestFrame = 0.1f; // a longer gap (a load, a restart) is no frame to aim by
constexpr DikCode kFretKeys[5] = {DIK_A, DIK_S, DIK_D, DIK_F, DIK_G};

void Push(DikCode dik, bool down) { platform::PushKeyEvent(KeyFromDik(dik), down); }
} // namespace

void CAutoPlayer::SetFret(int fret, bool down)
{
    if (fretDown[fret] == down)
        return;
    fretDown[fret] = down;
    Push(kFretKeys[fret], down);
}

void CAutoPlayer::Step(const CNoteTrack& track)
{
    if (strumDown) {
        Push(DIK_UP, false);
        strumDown = false;
    }
    // A paused song waits; strumming now would move the pause menu's selection.
    if (track.IsPaused())
        return;
    // Forget notes that have left the board: their addresses may be reused by new notes.
    // A note struck in the last judging is gone, its slot empty until the next update.
    std::set<const CNote*> onBoard;
    for (const auto& note : track.ActiveNotes())
        if (note)
            onBoard.insert(note.get());
    std::erase_if(played, [&](const CNote* note) { return !onBoard.count(note); });

    // The keys pressed now are judged at the end of the frame about to run: aim at the clock
    // then, taking the last frame's length for this one's. At low frame rates a note moves a
    // good part of the hit window in one frame.
    const float clock = track.Clock();
    const double judged = clock + std::clamp(clock - lastClock, 0.0f, kLongestFrame);
    lastClock = clock;
    const auto distance = [judged](const CNote* note) { return std::fabs(CNoteTrack::NoteOnTime(*note) - judged); };

    // The note or chord nearest the strike line that has not been played yet.
    const CNote* nearest = nullptr;
    for (const auto& note : track.ActiveNotes()) {
        if (!note || note->struck || played.count(note.get()))
            continue;
        if (!nearest || distance(note.get()) < distance(nearest))
            nearest = note.get();
    }
    if (!nearest || distance(nearest) > kStrumDistance) {
        for (int lane = 0; lane < 5; ++lane)
            if (clock >= holdUntil[lane])
                SetFret(track.FretOfLane(lane), false);
        return;
    }
    std::vector<const CNote*> chord;
    for (const auto& note : track.ActiveNotes())
        if (note && !note->struck && !played.count(note.get()) && std::fabs(note->time - nearest->time) < kChordTolerance)
            chord.push_back(note.get());
    bool wanted[5] = {};
    // Under a song folder's rules a fret holding another lane's tail stays down.
    for (int lane = 0; lane < 5; ++lane)
        wanted[lane] = track.LaneTailsApart() && track.IsLaneHeld(lane) && clock < holdUntil[lane];
    for (const CNote* note : chord) {
        if (note->open) { // struck with no fret: only frets holding tails stay down
            played.insert(note);
            continue;
        }
        if (note->lane < 0 || note->lane >= 5)
            continue;
        wanted[note->lane] = true;
        holdUntil[note->lane] = clock + note->holdLength;
        played.insert(note);
    }
    for (int lane = 0; lane < 5; ++lane)
        SetFret(track.FretOfLane(lane), wanted[lane]);
    Push(DIK_UP, true);
    strumDown = true;
}

void CAutoPlayer::ReleaseAll()
{
    for (int fret = 0; fret < 5; ++fret) {
        SetFret(fret, false);
        holdUntil[fret] = 0.0f;
    }
    if (strumDown)
        Push(DIK_UP, false);
    strumDown = false;
    played.clear();
    lastClock = 0.0f;
}
