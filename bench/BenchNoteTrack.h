#pragma once
// A note track initialised for a benchmark, with an empty note model (no textures).
#include "rhythm/NoteTrack.h"
#include "scene/SceneMesh.h"
#include "scene/SceneRegistry.h"

#include <memory>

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

} // namespace bench
