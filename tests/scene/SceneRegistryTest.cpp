/*
 * Checks the bookkeeping of the shared scene registry: the indices it hands out, the lists that
 * decide what is drawn or tracked, and what its clears delete. Meshes and models are handed over
 * and named by index from then on; objects and instances are created from those indices and stay
 * owned by the registry whether or not they are on a list. The registry outlives a test, so the
 * fixture empties it on both sides of each one. Pointers to scene objects die with ClearScene.
 */
#include "SceneFixtures.h"
#include "scene/LevelScene.h"
#include "scene/Model.h"
#include "scene/ModelInstance.h"
#include "scene/SceneMesh.h"
#include "scene/SceneObject.h"
#include "scene/SceneRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

class SceneRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    // Both calls are needed, since ClearScene leaves models and their instances in place. Anything
    // left over would shift the indices and counts the next test expects.
    static void Clear()
    {
        registry.ClearScene();
        registry.ClearModels();
    }
    static inline CSceneRegistry& registry = CSceneRegistry::Instance();
};

TEST_F(SceneRegistryTest, IndicesCountFromZeroAgainAfterEachClear)
{
    // The second round would see 2 and 3 instead of 0 and 1 if a clear did not start the numbering
    // again.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(registry.AddMesh(std::make_unique<CSceneMesh>()), 0);
        EXPECT_EQ(registry.AddMesh(std::make_unique<CSceneMesh>()), 1);
        EXPECT_EQ(registry.AddModel(std::make_unique<CModel>()), 0);
        EXPECT_EQ(registry.AddModel(std::make_unique<CModel>()), 1);
        Clear();
    }
}

TEST_F(SceneRegistryTest, ObjectsAndInstancesShowWhatTheirIndexNames)
{
    // This mesh only takes index 0, so the one under test gets index 1 and a lookup that ignored
    // its index would be noticed.
    registry.AddMesh(std::make_unique<CSceneMesh>());
    const int mesh = registry.AddMesh(std::make_unique<CSceneMesh>());
    const int model = registry.AddModel(std::make_unique<CModel>());
    CSceneObject* object = registry.CreateSceneObject(mesh);
    CModelInstance* instance = registry.CreateModelInstance(model);
    EXPECT_EQ(object->Mesh(), registry.Mesh(mesh));
    EXPECT_EQ(instance->Model(), registry.Model(model));
    EXPECT_EQ(object->Transform().Translation(), (Vec3{}));
    EXPECT_FALSE(object->IsFading());
    EXPECT_TRUE(registry.SceneList().empty()) << "created objects are on no list";
    EXPECT_TRUE(registry.ModelList().empty());

    // With two meshes and one model, -1 lies below the range, 2 is one past the last mesh, and
    // 1000 is far outside. An object or instance is still created, showing nothing.
    for (int bad : {-1, 2, 1000}) {
        EXPECT_EQ(registry.CreateSceneObject(bad)->Mesh(), nullptr);
        EXPECT_EQ(registry.CreateModelInstance(bad)->Model(), nullptr);
    }
}

TEST_F(SceneRegistryTest, ListsAddAndRemoveInOrder)
{
    const int mesh = registry.AddMesh(std::make_unique<CSceneMesh>());
    std::vector<CSceneObject*> objects;
    for (int i = 0; i < 4; ++i) {
        objects.push_back(registry.CreateSceneObject(mesh));
        registry.AddToSceneList(objects.back());
        registry.AddToTrackList(objects.back());
    }
    // Different objects leave the two lists, one from the middle and two from the ends, so a
    // removal that touched the wrong list or disturbed the order would show.
    registry.RemoveFromSceneList(objects[1]);
    registry.RemoveFromTrackList(objects[0]);
    registry.RemoveFromTrackList(objects[3]);
    EXPECT_EQ(registry.SceneList(), (std::vector<CSceneObject*>{objects[0], objects[2], objects[3]}));
    EXPECT_EQ(registry.TrackList(), (std::vector<CSceneObject*>{objects[1], objects[2]}));
    registry.RemoveFromTrackList(objects[0]);
    EXPECT_EQ(registry.TrackList().size(), 2u) << "removing an object that is not listed changes nothing";
}

TEST_F(SceneRegistryTest, UnchangingObjectsAreTheListsFrontUpToTheFirstSkinnedOrFadingOne)
{
    using namespace scenetest;
    enum Kind { Rigid, Skinned, Phantom, NoMesh }; // an object without a mesh draws nothing, every time
    const auto quad = Quad(0, 0, 1, 1, 0);
    // Returns nothing because ASSERT_TRUE needs a void function; a failed load ends this call but
    // not the test.
    const auto addObject = [&](Kind kind) {
        std::unique_ptr<CSceneMesh> mesh;
        if (kind == Skinned) {
            mesh = std::make_unique<CSceneMesh>();
            ASSERT_TRUE(mesh->LoadFromMemory(SceneMeshFile(quad, RigidOnBone0(4)).Bytes()));
        } else {
            // Level scene files carry no influence records, so a mesh read from one has no skin,
            // unlike the mesh file above.
            mesh = std::move(CLevelScene::ReadMeshes(LevelSceneFile({{quad, ""}}).Bytes()).at(0));
        }
        if (kind == Phantom)
            mesh->SetTexturePath(CSceneObject::kPhantomTexturePath);
        // The mesh is stored even for NoMesh; the index -1 is what leaves that object without one.
        const int index = registry.AddMesh(std::move(mesh));
        registry.AddToSceneList(registry.CreateSceneObject(kind == NoMesh ? -1 : index));
    };
    struct Case {
        std::vector<Kind> objects;
        size_t unchanging;
    };
    // Counting stops at the first object that can change: Rigid, Skinned, Rigid gives 1, because
    // the last rigid object comes after a skinned one.
    const Case cases[] = {
        {{}, 0},
        {{Rigid, Rigid, NoMesh}, 3},
        {{Rigid, Skinned, Rigid}, 1},
        {{Phantom, Rigid}, 0},
        {{Rigid, Rigid, Phantom, Skinned}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.objects));
        registry.ClearScene();
        for (Kind kind : c.objects)
            addObject(kind);
        EXPECT_EQ(registry.UnchangingSceneObjectCount(), c.unchanging);
    }
}

TEST_F(SceneRegistryTest, EveryChangeOfTheSceneListIsCounted)
{
    CSceneObject* object = registry.CreateSceneObject(registry.AddMesh(std::make_unique<CSceneMesh>()));
    // The order matters: the object must be listed before it can be removed, and ClearScene comes
    // last because it deletes the object. By then the list is already empty, yet the clear must
    // still count.
    const std::function<void()> changes[] = {
        [&] { registry.AddToSceneList(object); },
        [&] { registry.RemoveFromSceneList(object); },
        [&] { registry.ClearScene(); },
    };
    for (const auto& change : changes) {
        const unsigned before = registry.SceneListChanges();
        change();
        EXPECT_NE(registry.SceneListChanges(), before);
    }
}

TEST_F(SceneRegistryTest, ClearsDeleteWhatTheRegistryOwns)
{
    // Three objects are made, one tracked, one on no list and one on the scene list, to show that
    // ownership does not depend on being listed.
    const int mesh = registry.AddMesh(std::make_unique<CSceneMesh>());
    CSceneObject* note = registry.CreateSceneObject(mesh);
    registry.AddToTrackList(note);
    registry.CreateSceneObject(mesh); // never listed
    registry.AddToSceneList(registry.CreateSceneObject(mesh));
    const int model = registry.AddModel(std::make_unique<CModel>());
    registry.AddToModelList(registry.CreateModelInstance(model));

    registry.ClearTrackList();
    EXPECT_TRUE(registry.TrackList().empty());
    EXPECT_EQ(registry.SceneObjectCount(), 3u) << "the notes stay owned";

    registry.ClearScene();
    EXPECT_EQ(registry.SceneObjectCount(), 0u);
    EXPECT_EQ(registry.MeshCount(), 0u);
    EXPECT_TRUE(registry.SceneList().empty());
    EXPECT_EQ(registry.ModelCount(), 1u) << "models are cleared separately";
    EXPECT_EQ(registry.ModelList().size(), 1u);

    registry.ClearModels();
    EXPECT_EQ(registry.ModelCount(), 0u);
    EXPECT_EQ(registry.ModelInstanceCount(), 0u);
    EXPECT_TRUE(registry.ModelList().empty());
}

} // namespace
