#pragma once
// The one owner of everything 3D drawn as part of a scene: scene meshes and the objects that
// show them, models and their instances. Loaders register a mesh or model and get back its
// index, valid until the next clear; objects and instances are created from an index; the
// drawing lists do not own what they hold. Main thread only (the battle thread rewrites the
// fighters' skinned positions).
#include <memory>
#include <vector>

class CModel;
class CModelInstance;
class CSceneMesh;
class CSceneObject;

class CSceneRegistry {
public:
    static constexpr const char* kLeavesTexturePath = "Assets/Images/Textures/KZ_Leaves.tga";
    static constexpr const char* kBrownLeavesTexturePath = "Assets/Images/Textures/KZ_Brown_Leaves.tga";

    static CSceneRegistry& Instance();
    virtual ~CSceneRegistry();

    // Takes ownership; the index of the mesh or model in its list (0 for the first).
    int AddMesh(std::unique_ptr<CSceneMesh> mesh);
    int AddModel(std::unique_ptr<CModel> model);
    // A new object or instance of the mesh or model at index (none for an index that is not
    // registered, which draws nothing), owned by the registry and on no drawing list yet.
    CSceneObject* CreateSceneObject(int meshIndex);
    CModelInstance* CreateModelInstance(int modelIndex);
    CSceneMesh* Mesh(int index) const;
    CModel* Model(int index) const;

    void AddToSceneList(CSceneObject* object)
    {
        sceneList.push_back(object);
        ++sceneListChanges;
    }
    void AddToTrackList(CSceneObject* object) { trackList.push_back(object); }
    void AddToModelList(CModelInstance* instance) { modelList.push_back(instance); }
    // Removes the object from that list; the others keep their order.
    void RemoveFromSceneList(CSceneObject* object);
    void RemoveFromTrackList(CSceneObject* object);

    // Textured scene objects in list order; the leaf textures are drawn blended without
    // depth test, so they cover everything drawn before them.
    void DrawSceneList() const { DrawSceneObjects(0, sceneList.size()); }
    // The scene list's objects from first up to (not including) end, as DrawSceneList does.
    void DrawSceneObjects(size_t first, size_t end) const;
    // How many objects at the front of the scene list draw the same pixels in every frame
    // with the same transforms, textures and view (CSceneObject::DrawsAlike).
    size_t UnchangingSceneObjectCount() const;
    // Counts the scene list's changes (objects added, removed, cleared).
    unsigned SceneListChanges() const { return sceneListChanges; }
    // The notes, with no state changes of their own.
    void DrawTrackList() const;
    void DrawModelList() const;
    void DrawSecondModelList() const;

    // Empties the track list; the objects stay owned.
    void ClearTrackList() { trackList.clear(); }
    // Empties the scene and track lists and deletes every object and mesh.
    void ClearScene();
    // Empties the model lists and deletes every instance and model.
    void ClearModels();

    const std::vector<CSceneObject*>& SceneList() const { return sceneList; }
    const std::vector<CSceneObject*>& TrackList() const { return trackList; }
    const std::vector<CModelInstance*>& ModelList() const { return modelList; }
    size_t MeshCount() const { return meshes.size(); }
    size_t SceneObjectCount() const { return sceneObjects.size(); }
    size_t ModelCount() const { return models.size(); }
    size_t ModelInstanceCount() const { return modelInstances.size(); }

private:
    CSceneRegistry();
    CSceneRegistry(const CSceneRegistry&) = delete;
    CSceneRegistry& operator=(const CSceneRegistry&) = delete;

    std::vector<std::unique_ptr<CSceneMesh>> meshes;
    std::vector<std::unique_ptr<CModel>> models;
    std::vector<std::unique_ptr<CSceneObject>> sceneObjects;
    std::vector<std::unique_ptr<CModelInstance>> modelInstances;
    std::vector<CSceneObject*> sceneList;
    unsigned sceneListChanges = 0;
    std::vector<CModelInstance*> modelList;
    std::vector<CSceneObject*> trackList;
    std::vector<CModelInstance*> secondModelList; // nothing fills it; drawn for completeness
};
