/*
 * Keeps meshes, models, objects and instances in owning vectors, and draws through separate lists
 * of plain pointers. An object or instance takes its mesh or model pointer from an index at
 * creation, and is drawn once a caller has put it on a list. Removing it from a list leaves it
 * alive; the two Clear methods are what delete, and they end the pointers and indices handed out
 * before.
 */
#include "scene/SceneRegistry.h"

#include "scene/Model.h"
#include "scene/ModelInstance.h"
#include "scene/SceneMesh.h"
#include "scene/SceneObject.h"

#include <GL/gl.h>

#include <algorithm>

namespace {

// Null for a negative index or one past the end: with three entries, 0 to 2 are found, -1 and 3
// are not. The sign is tested before the cast, which would turn -1 into a huge value.
template <class T>
T* At(const std::vector<std::unique_ptr<T>>& list, int index)
{
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)].get() : nullptr;
}

// The object must have a mesh; DrawSceneObjects skips those without one first.
bool HasLeafTexture(const CSceneObject& object)
{
    const std::string& path = object.Mesh()->TexturePath();
    return path == CSceneRegistry::kLeavesTexturePath || path == CSceneRegistry::kBrownLeavesTexturePath;
}

} // namespace

CSceneRegistry& CSceneRegistry::Instance()
{
    static CSceneRegistry registry;
    return registry;
}

// Defined here, where the owned classes are complete: the header only declares them, and
// unique_ptr needs the full type to delete.
CSceneRegistry::CSceneRegistry() = default;
CSceneRegistry::~CSceneRegistry() = default;

int CSceneRegistry::AddMesh(std::unique_ptr<CSceneMesh> mesh)
{
    meshes.push_back(std::move(mesh));
    return static_cast<int>(meshes.size()) - 1;
}

int CSceneRegistry::AddModel(std::unique_ptr<CModel> model)
{
    models.push_back(std::move(model));
    return static_cast<int>(models.size()) - 1;
}

// The index is looked up once, so a mesh registered under it later is not picked up. The returned
// pointer stays good as the vector grows, because only the unique_ptr moves.
CSceneObject* CSceneRegistry::CreateSceneObject(int meshIndex)
{
    sceneObjects.push_back(std::make_unique<CSceneObject>(Mesh(meshIndex)));
    return sceneObjects.back().get();
}

CModelInstance* CSceneRegistry::CreateModelInstance(int modelIndex)
{
    modelInstances.push_back(std::make_unique<CModelInstance>(Model(modelIndex)));
    return modelInstances.back().get();
}

CSceneMesh* CSceneRegistry::Mesh(int index) const { return At(meshes, index); }
CModel* CSceneRegistry::Model(int index) const { return At(models, index); }

// Erases every occurrence of the object, and counts a change even when it was not on the list.
void CSceneRegistry::RemoveFromSceneList(CSceneObject* object)
{
    std::erase(sceneList, object);
    ++sceneListChanges;
}
void CSceneRegistry::RemoveFromTrackList(CSceneObject* object) { std::erase(trackList, object); }

void CSceneRegistry::DrawSceneObjects(size_t first, size_t end) const
{
    glEnable(GL_TEXTURE_2D);
    // An end past the list is cut to its size, and a first at or past the end draws nothing.
    for (size_t i = first; i < std::min(end, sceneList.size()); ++i) {
        CSceneObject* const object = sceneList[i];
        if (!object->Mesh())
            continue;
        if (HasLeafTexture(*object)) {
            glEnable(GL_BLEND);
            // Set here because the object's Draw leaves the blend function to its caller.
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // With the test off GL writes no depth either, so an object later in the list can
            // cover the leaves even from behind them.
            glDisable(GL_DEPTH_TEST);
            object->Draw();
            glEnable(GL_DEPTH_TEST);
            glDisable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
            glEnable(GL_DEPTH_TEST);
            object->Draw();
        }
    }
    glDisable(GL_BLEND);
    // Texturing is left off, so a caller drawing the track list afterwards must enable it again.
    glDisable(GL_TEXTURE_2D);
}

// Stops at the first changing object: for alike, alike, changing, alike the result is 2, and the
// last one is not counted.
size_t CSceneRegistry::UnchangingSceneObjectCount() const
{
    const auto changing = std::find_if(sceneList.begin(), sceneList.end(),
                                       [](const CSceneObject* object) { return !object->DrawsAlike(); });
    return static_cast<size_t>(changing - sceneList.begin());
}

void CSceneRegistry::DrawTrackList() const
{
    for (CSceneObject* object : trackList)
        object->Draw();
}

void CSceneRegistry::DrawModelList() const
{
    for (CModelInstance* instance : modelList)
        instance->Draw();
}

void CSceneRegistry::DrawSecondModelList() const
{
    for (CModelInstance* instance : secondModelList)
        instance->Draw();
}

// Lists go before the objects they point to, and objects before their meshes, so no pointer here
// outlives its target. Deleting a mesh may delete its display list, which needs the GL context.
// The next mesh added gets index 0 again.
void CSceneRegistry::ClearScene()
{
    sceneList.clear();
    ++sceneListChanges;
    trackList.clear();
    sceneObjects.clear();
    meshes.clear();
}

// Same order as ClearScene: lists, then instances, then the models they were created from.
void CSceneRegistry::ClearModels()
{
    modelList.clear();
    secondModelList.clear();
    modelInstances.clear();
    models.clear();
}
