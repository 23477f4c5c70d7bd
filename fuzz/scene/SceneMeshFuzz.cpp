// Scene mesh files: whatever loads has triangles inside its vertices and skins safely.
#include "FuzzSkeleton.h"
#include "scene/SceneMesh.h"
#include "scene/SceneObject.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Checks the mesh's arrays against each other before skinning it through a temporary scene object,
// whatever the load returned.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CSceneMesh mesh;
    mesh.LoadFromMemory(std::span(data, size));
    for (uint32_t index : mesh.Indices())
        if (index >= mesh.Positions().size())
            __builtin_trap();
    // Each vertex has one normal and two texture coordinates: 4 positions need 4 normals and 8
    // coordinates.
    if (mesh.Normals().size() != mesh.Positions().size() || mesh.TexCoords().size() != 2 * mesh.Positions().size())
        __builtin_trap();
    CSkeleton bind, animated;
    LoadTwoBoneSkeleton(bind);
    LoadTwoBoneSkeleton(animated);
    CSceneObject(&mesh).Skin(bind, animated);
    return 0;
}
