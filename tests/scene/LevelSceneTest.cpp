/*
 * Checks how CLevelScene::ReadMeshes turns the bytes of a level scene file into meshes. The tests
 * build their input in memory, so a field can be overfilled or a record cut at a chosen byte
 * without touching the disk. One test follows a stored texture path to the path kept in the mesh;
 * the other reads geometry and counts how many whole records survive damage.
 */
#include "SceneFixtures.h"
#include "scene/LevelScene.h"
#include "scene/SceneMesh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace scenetest;

TEST(LevelScene, TexturePathsKeepOnlyTheFileName)
{
    const std::string longName(232, 'n'); // 23 characters of folder + 232 = 255: fits
    struct Case {
        std::string stored;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"C:/Art/Forest/KZ_Leaves.tga", "Assets/Images/Textures/KZ_Leaves.tga"},
        {"KZ_Leaves.tga", "Assets/Images/Textures/KZ_Leaves.tga"},
        {"/KZ_Brown_Leaves.tga", "Assets/Images/Textures/KZ_Brown_Leaves.tga"},
        {"C:\\Art\\stone.tga", "Assets/Images/Textures/C:\\Art\\stone.tga"},
        {"folder/", "Assets/Images/Textures/"},
        {"a/" + longName, "Assets/Images/Textures/" + longName},
        {"a/" + longName + "x", ""},                // does not fit the 256-byte field
        {std::string(256, 'u'), ""},                 // unterminated field, no '/'
        {std::string(249, 'u') + "/ok.tga", "Assets/Images/Textures/ok.tga"}, // fills the field
    };
    // All cases go into one file as successive records, so meshes[i] belongs to cases[i] only
    // while no record is dropped. The ASSERT on the count guards that.
    std::vector<SceneRecord> records;
    for (const Case& c : cases)
        records.push_back({Quad(0, 0, 1, 1, 0), c.stored});
    const auto meshes = CLevelScene::ReadMeshes(LevelSceneFile(records).Bytes());
    ASSERT_EQ(meshes.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(meshes[i]->TexturePath(), cases[i].expected) << cases[i].stored;
}

TEST(LevelScene, ReadsGeometryAndStopsAtDamage)
{
    const ByteWriter two = LevelSceneFile({{Quad(0, 0, 1, 1, 0), "a.tga"}, {Quad(0, 0, 2, 2, 0), "b.tga"}});
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        size_t meshes;
    };
    ByteWriter hugeCount;
    // The first four bytes hold the record count. Only they are replaced, so both records stay
    // intact and reading has to end with the data, not with the count.
    hugeCount.U32(0xFFFFFFFFu).Raw(two.Bytes().data() + 4, two.Size() - 4);
    const std::vector<Case> cases = {
        {"whole", two.Bytes(), 2},
        {"empty file", {}, 0},
        {"count larger than the file", hugeCount.Bytes(), 2},
        {"cut inside the second record", two.Prefix(two.Size() - 1), 1},
        {"cut inside the first texture path", two.Prefix(100), 0},
        {"vertex count larger than the file", ByteWriter().U32(1).U32(1 << 30).U32(3).Zeros(64 + 256 + 64).Bytes(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto meshes = CLevelScene::ReadMeshes(c.bytes);
        ASSERT_EQ(meshes.size(), c.meshes);
        for (const auto& mesh : meshes) {
            EXPECT_EQ(mesh->Positions().size(), 4u);
            // Nothing has posed the mesh yet, so the skinned positions must start out equal to the
            // plain ones.
            EXPECT_EQ(mesh->SkinnedPositions(), mesh->Positions());
            EXPECT_EQ(mesh->Indices().size(), 6u);
            EXPECT_TRUE(mesh->Influences().empty()) << "level scenes carry no bone weights";
        }
    }
}

} // namespace
