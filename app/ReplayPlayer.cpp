#include "app/ReplayPlayer.h"

#include "input/KeyTranslation.h"
#include "platform/Clock.h"
#include "platform/InputDevices.h"
#include "platform/InputInjection.h"
#include "rhythm/NoteTrack.h"

#include <algorithm>

void CReplayPlayer::Advance(double seconds, const CNoteTrack& track, bool songRunning)
{
    double advanced = 0.0;
    if (songRunning) {
        // The last judging read the song clock at this very reading of the manual clock, and
        // the song clock runs with it: a song time lies that far ahead.
        const double judged = track.JudgedUntil();
        for (; next < inputs.size() && inputs[next].songTime - judged <= seconds; ++next) {
            const ReplayInput& input = inputs[next];
            const double at = std::max(advanced, input.songTime - judged);
            platform::AdvanceManualClock(at - advanced);
            advanced = at;
            const int key = KeyFromDik(input.key);
            if (input.action != ReplayInput::kUp)
                platform::PushKeyEvent(key, true);
            if (input.action != ReplayInput::kDown)
                platform::PushKeyEvent(key, false);
            // Taken now, so the device's reading of the event is this moment.
            platform::PumpInputEvents();
        }
    }
    platform::AdvanceManualClock(seconds - advanced);
}
