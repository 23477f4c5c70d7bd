#pragma once
// A scripted play on the note track: keys pressed at moments given relative to the notes'
// on-time moments, reaching the input queue at those moments of the test clock while the
// track runs frames of a chosen rate until the song is over; the figures it ends with.
#include "NoteTrackFixture.h"

#include "platform/InputDevices.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>

namespace notetracktest {

// An input at a song-clock moment, given relative to a note's on-time moment.
struct ScriptedKey {
    float chartMs;   // the note it aims at
    double offset;   // seconds from that note's on-time moment
    SDL_Scancode key;
    bool down;
};

inline constexpr SDL_Scancode kUp = SDL_SCANCODE_UP;

// On time, the song clock reads chart ms * 0.001 + 5.0 - 3.5 + 5.75 / 3.
inline double OnTime(float chartMs) { return CNoteTrack::NoteOnTime(CNote{chartMs * 0.001f + 5.0f}); }

struct Outcome {
    int hit, missed, streak, multiplier, morale, score;
    float mana;
    bool operator==(const Outcome&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
    return out << "hit " << o.hit << " missed " << o.missed << " streak " << o.streak << " x" << o.multiplier
               << " morale " << o.morale << " score " << o.score << " mana " << o.mana;
}

class ScriptedPlayTest : public NoteTrackTest {
protected:
    // Plays the chart with the script at fps frames a second until the song is over;
    // afterLoad runs once the chart is on the track.
    Outcome Play(const std::vector<ChartNote>& notes, std::vector<ScriptedKey> script, double fps,
                 const std::function<void()>& afterLoad = {})
    {
        CPlayerStats::Instance() = CPlayerStats();
        track->SetPractice(0.0f, 1e30f, playSpeed);
        Load(notes);
        if (afterLoad)
            afterLoad();
        struct Timed {
            double time;
            SDL_Scancode key;
            bool down;
        };
        std::vector<Timed> timed;
        // A song played slower runs playSpeed song seconds a second of the test clock.
        for (const ScriptedKey& k : script)
            timed.push_back({(OnTime(k.chartMs) + k.offset) / playSpeed, k.key, k.down});
        std::stable_sort(timed.begin(), timed.end(), [](const Timed& a, const Timed& b) { return a.time < b.time; });

        // The song clock follows the test clock exactly (the pre-roll, then the music): every
        // moment is reached from the start, so no rounding adds up over the frames.
        const double dt = 1.0 / fps;
        const int64_t start = platform::PerformanceCounter();
        const auto advanceTo = [start](double seconds) {
            const int64_t target = start + std::llround(seconds * static_cast<double>(platform::PerformanceFrequency()));
            platform::AdvanceManualClock(static_cast<double>(target - platform::PerformanceCounter()) /
                                         static_cast<double>(platform::PerformanceFrequency()));
        };
        size_t next = 0;
        for (int frame = 0; frame < 100000; ++frame) {
            const double end = (frame + 1) * dt;
            // Keys pressed during the frame reach the input queue at their own moments.
            for (; next < timed.size() && timed[next].time <= end; ++next) {
                advanceTo(timed[next].time);
                PushKey(timed[next].key, timed[next].down);
                platform::PumpInputEvents();
            }
            advanceTo(end);
            const bool playing = track->Update(static_cast<float>(dt));
            track->Judge();
            if (!playing)
                break;
        }
        return {stats.notesHit, stats.notesMissed, stats.streak, stats.multiplier, stats.morale, stats.score, stats.mana};
    }

    double playSpeed = 1.0; // the practice speed Play plays the song at
};

} // namespace notetracktest
