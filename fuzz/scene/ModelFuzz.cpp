// Model files: whatever loads has triangles inside each group's vertices and skins safely.
#include "FuzzSkeleton.h"
#include "scene/Model.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Loads one model, checks its groups, then skins it between two identical skeletons; the load's
// result is not looked at, so a refused file takes the same path.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CModel model;
    model.LoadFromMemory(std::span(data, size));
    for (const ModelGroup& group : model.Groups()) {
        const size_t vertices = group.positions.size();
        for (uint32_t index : group.indices)
            if (index >= vertices)
                __builtin_trap();
        // Texture coordinates come in pairs: 3 vertices need 6 values, but 3 normals.
        if (group.skinned.size() != vertices || group.normals.size() != vertices || group.texCoords.size() != 2 * vertices
            || group.influences.size() != vertices)
            __builtin_trap();
    }
    CSkeleton bind, animated;
    LoadTwoBoneSkeleton(bind);
    LoadTwoBoneSkeleton(animated);
    model.Skin(bind, animated);
    return 0;
}
