/*
 * Checks which paths CModel accepts and how it reads model files into groups with materials,
 * geometry and bone influences. The inputs come from ModelFile or are assembled byte by byte, so
 * counts and lengths can be made wrong on purpose. Load is tested with files in a scratch folder,
 * LoadFromMemory with bytes alone. The return value of a load and the groups left in the model are
 * checked separately, because a failed read can still leave usable groups.
 */
#include "SceneFixtures.h"
#include "scene/Model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace scenetest;

// The comparison is case-sensitive and takes the text from the last dot: "dir.old/a.m3d" passes
// although an earlier dot comes first, and "a.m3d.bak" fails.
TEST(Model, ExtensionMustBeExactlyM3d)
{
    struct Case {
        const char* path;
        bool accepted;
    };
    const Case cases[] = {
        {"Assets/Model/Characters/KZ_Wizard.m3d", true},
        {"a.m3d", true},
        {"dir.old/a.m3d", true},
        {"a.M3D", false},
        {"a.m3D", false},
        {"a.m3dx", false},
        {"a.m3d.bak", false},
        {"a.m3d ", false},
        {".m3d", false}, // the dot is the first character, which is not searched
        {"a", false},
        {"dir.m3d/a", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasModelExtension(c.path), c.accepted) << c.path;
}

TEST(Model, LoadRefusesAWrongExtensionWithoutOpeningTheFile)
{
    ScratchFolder folder("model-extension");
    const ByteWriter file = ModelFile({});
    // Both names get the same valid bytes, so the extension is the only thing that can cause the
    // refusal. The test also holds on a file system that ignores case.
    WriteFile("model.M3D", file.Bytes());
    WriteFile("model.m3d", file.Bytes());
    CModel refused, accepted;
    EXPECT_FALSE(refused.Load("model.M3D"));
    EXPECT_EQ(refused.Path(), "");
    EXPECT_TRUE(accepted.Load("model.m3d"));
    EXPECT_EQ(accepted.Path(), "model.m3d");
    CModel missing;
    EXPECT_FALSE(missing.Load("missing.m3d"));
    EXPECT_EQ(missing.GroupCount(), 0);
}

TEST(Model, ReadsGroupsWithTheirMaterials)
{
    const Geometry quad = Quad(0, 0, 1, 1, 0);
    // The second group fills its path field with 128 characters and no terminator, and gives
    // influences to vertex 1 alone. Reading has to cope with a different number of influences per
    // vertex, including none.
    const ByteWriter file = ModelFile({{quad, "C:/art/skin.tga", RigidOnBone0(4), 12.5f},
                                       {Quad(2, 2, 3, 3, 1), std::string(128, 'x'), {{}, {{1, 0.5f}, {2, 0.5f}}, {}, {}}}});
    CModel model;
    ASSERT_TRUE(model.LoadFromMemory(file.Bytes()));
    ASSERT_EQ(model.GroupCount(), 2);
    const ModelGroup& first = model.Groups()[0];
    EXPECT_EQ(first.material.texturePath, "C:/art/skin.tga");
    EXPECT_EQ(first.material.diffuse[1], 0.5f);
    EXPECT_EQ(first.material.ambient[0], 0.2f);
    EXPECT_EQ(first.material.specular[3], 1.0f);
    EXPECT_EQ(first.material.shininess, 12.5f);
    EXPECT_EQ(first.positions, quad.positions);
    EXPECT_EQ(first.skinned, quad.positions);
    // Two floats for each of the four vertices.
    EXPECT_EQ(first.texCoords.size(), 8u);
    EXPECT_EQ(first.indices, quad.indices);
    const ModelGroup& second = model.Groups()[1];
    EXPECT_EQ(second.material.texturePath, std::string(128, 'x')) << "an unterminated path stops at its field";
    EXPECT_EQ(second.influences[1].bones, (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(second.influences[1].weights, (std::vector<float>{0.5f, 0.5f}));
}

TEST(Model, DamagedFilesKeepTheWholeGroups)
{
    const ModelGroupSpec group{Quad(0, 0, 1, 1, 0), "t.tga", RigidOnBone0(4)};
    const ByteWriter two = ModelFile({group, group});
    // The header takes 76 bytes: 72 that the tests leave as zeros, then the group count. The two
    // groups are identical, so half of the remainder is the size of one.
    const size_t oneGroupBytes = (two.Size() - 76) / 2;
    ByteWriter hugeGroupCount = ModelFile({group});
    // Writes a new header with a huge count in front of the one real group. The right-hand side
    // copies from the old buffer before the assignment replaces it.
    hugeGroupCount = ByteWriter().Zeros(72).I32(0x7FFFFFFF).Raw(hugeGroupCount.Bytes().data() + 76, oneGroupBytes);
    ModelGroupSpec badIndices = group;
    // Vertex 4 does not exist in a quad, so the triangle 0, 1, 4 is dropped whole. The final 0
    // does not complete a triangle and goes too, which leaves 1, 2, 3.
    badIndices.geometry.indices = {0, 1, 4, 1, 2, 3, 0};

    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        // The expected return value. It is true for a negative group count, which reads as no
        // groups, and for bad indices, which are removed without failing the load.
        bool whole;
        int groups;
    };
    const std::vector<Case> cases = {
        {"empty file", {}, false, 0},
        {"header only, no groups", ModelFile({}).Bytes(), true, 0},
        {"negative group count", ByteWriter().Zeros(72).I32(-5).Bytes(), true, 0},
        {"group count larger than the file", hugeGroupCount.Bytes(), false, 1},
        {"cut inside the second group", two.Prefix(two.Size() - 1), false, 1},
        {"cut inside the first material", two.Prefix(76 + 100), false, 0},
        {"negative vertex count", ByteWriter().Zeros(72).I32(1).I32(-1).I32(0).U32(0).Zeros(300).Bytes(), false, 0},
        {"vertex count larger than the file", ByteWriter().Zeros(72).I32(1).I32(1 << 30).I32(0).U32(0).Zeros(400).Bytes(), false, 0},
        {"negative influence count",
         ByteWriter().Zeros(72).I32(1).I32(1).I32(0).U32(0).Zeros(300).Zeros(32).I32(-1).Bytes(), false, 0},
        {"influence count larger than the file",
         ByteWriter().Zeros(72).I32(1).I32(1).I32(0).U32(0).Zeros(300).Zeros(32).I32(1 << 28).Zeros(16).Bytes(), false, 0},
        {"indices past the vertices", ModelFile({badIndices}).Bytes(), true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CModel model;
        EXPECT_EQ(model.LoadFromMemory(c.bytes), c.whole);
        ASSERT_EQ(model.GroupCount(), c.groups);
        for (const ModelGroup& g : model.Groups()) {
            EXPECT_EQ(g.positions.size(), 4u);
            EXPECT_EQ(g.influences.size(), 4u);
            // Whatever the damage, the indices kept must address existing vertices and form whole
            // triangles.
            for (uint32_t index : g.indices)
                EXPECT_LT(index, 4u);
            EXPECT_EQ(g.indices.size() % 3, 0u);
        }
    }
    CModel model;
    model.LoadFromMemory(ModelFile({badIndices}).Bytes());
    EXPECT_EQ(model.Groups()[0].indices, (std::vector<uint32_t>{1, 2, 3}));
}

} // namespace
