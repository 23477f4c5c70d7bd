// Level scene files: every mesh read has triangles inside its vertices and a texture path
// that fits its field.
#include "scene/LevelScene.h"
#include "scene/SceneMesh.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const auto& mesh : CLevelScene::ReadMeshes(std::span(data, size))) {
        for (uint32_t index : mesh->Indices())
            if (index >= mesh->Positions().size())
                __builtin_trap();
        if (mesh->TexturePath().size() >= CSceneMesh::kTexturePathSize)
            __builtin_trap();
    }
    return 0;
}
