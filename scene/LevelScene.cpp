/*
 * Turns a level scene file into registered, textured and placed scene objects. ReadMeshes parses
 * the bytes without touching the registry; Load then hands each mesh over and keeps its index and
 * its object in two parallel lists.
 */
#include "scene/LevelScene.h"

#include "media/TextureManager.h"
#include "platform/FileSystem.h"
#include "scene/SceneMesh.h"
#include "scene/SceneObject.h"
#include "scene/SceneRegistry.h"
#include "scene/TexturePath.h"

namespace {
constexpr size_t kMaxFileBytes = 256u << 20;
// Two counts, the matrix and the path field: 8 + 64 + 256 = 328 bytes before any geometry.
constexpr size_t kSmallestRecordBytes = 8 + sizeof(Matrix4) + CSceneMesh::kTexturePathSize;
} // namespace

std::vector<std::unique_ptr<CSceneMesh>> CLevelScene::ReadMeshes(std::span<const unsigned char> file)
{
    std::vector<std::unique_ptr<CSceneMesh>> meshes;
    ByteReader reader(file);
    uint32_t count = 0;
    reader.Read(count);
    // The count comes from the file, so the loop also ends once the bytes left cannot hold another
    // record's fixed part.
    for (uint32_t i = 0; i < count && reader.CanHold(1, kSmallestRecordBytes); ++i) {
        auto mesh = std::make_unique<CSceneMesh>();
        uint32_t vertexCount = 0, indexCount = 0;
        Matrix4 objectMatrix;
        std::string storedPath;
        reader.Read(vertexCount);
        reader.Read(indexCount);
        reader.Read(objectMatrix);
        reader.ReadText(storedPath, CSceneMesh::kTexturePathSize);
        // Records have no stored length, so after broken geometry the start of the next one is
        // unknown.
        if (!mesh->ReadGeometry(reader, vertexCount, indexCount))
            break;
        mesh->SetObjectMatrix(objectMatrix);
        mesh->SetTexturePath(TextureFilePath(storedPath));
        meshes.push_back(std::move(mesh));
    }
    return meshes;
}

void CLevelScene::Load(std::string_view path, const LevelInfo& levelInfo)
{
    // Cleared before the read, so a failed load leaves both lists empty.
    meshIndices.clear();
    objects.clear();
    std::vector<unsigned char> file;
    if (!platform::ReadWholeFile(path, file, kMaxFileBytes))
        return;

    const float* position = levelInfo.scenePosition;
    const float* degrees = levelInfo.sceneRotation;
    CSceneRegistry& registry = CSceneRegistry::Instance();
    for (std::unique_ptr<CSceneMesh>& mesh : ReadMeshes(file)) {
        // Copied now because the mesh is moved into the registry on the next line.
        const std::string texturePath = mesh->TexturePath();
        const int meshIndex = registry.AddMesh(std::move(mesh));
        meshIndices.push_back(meshIndex);
        CSceneObject* object = registry.CreateSceneObject(meshIndex);
        registry.AddToSceneList(object);
        if (!texturePath.empty())
            object->SetTexture(CTextureManager::Instance().GetTexture(CTextureManager::Instance().LoadTexture(texturePath)));
        object->SetShown(true);
        object->SetTranslation(position[0], position[1], position[2]);
        object->Rotate(degrees[0] * kDataDegreesToRadians, degrees[1] * kDataDegreesToRadians,
                       degrees[2] * kDataDegreesToRadians);
        objects.push_back(object);
    }
}
