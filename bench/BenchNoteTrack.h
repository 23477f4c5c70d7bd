#pragma once
// A note track initialised for a benchmark, with an empty note model (no textures), and its
// song played in real time.
#include "platform/Clock.h"
#include "rhythm/NoteTrack.h"
#include "scene/SceneMesh.h"
#include "scene/SceneRegistry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace bench {

// lanes and pauseFade must outlive the track.
inline std::unique_ptr<CNoteTrack> MakeBenchNoteTrack(LaneFlags& lanes, const float& pauseFade)
{
    auto track = std::make_unique<CNoteTrack>();
    track->Initialize(lanes, pauseFade);
    const int textures[2 * kLaneCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    track->SetNoteModel(CSceneRegistry::Instance().AddMesh(std::make_unique<CSceneMesh>()), textures);
    return track;
}

// The song clock at one frame: the platform clock's seconds, and the track's clock then.
struct ClockReading {
    double at = 0.0;
    double clock = 0.0;
};

// Runs the song loaded in the track in real time at fps frames a second until it ends, and
// tailSeconds more (its music plays on); the clock of every frame.
inline std::vector<ClockReading> PlayInRealTime(CNoteTrack& track, double fps, double tailSeconds = 0.0)
{
    const auto seconds = [](int64_t counter) { return static_cast<double>(counter) / platform::PerformanceFrequency(); };
    std::vector<ClockReading> frames;
    const auto frameCounts = static_cast<int64_t>(platform::PerformanceFrequency() / fps);
    int64_t next = platform::PerformanceCounter();
    int64_t last = next;
    int64_t endAt = 0;
    for (;;) {
        next += frameCounts;
        platform::SleepUntil(next);
        const int64_t now = platform::PerformanceCounter();
        const bool playing = track.Update(static_cast<float>(seconds(now - last)));
        last = now;
        frames.push_back({seconds(now), track.Clock()});
        if (!playing && endAt == 0)
            endAt = now + static_cast<int64_t>(tailSeconds * platform::PerformanceFrequency());
        if (endAt != 0 && now >= endAt)
            return frames;
    }
}

} // namespace bench
