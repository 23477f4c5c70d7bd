/*
 * Checks that CSceneMesh reads mesh files correctly and rejects damaged ones. The tests build file
 * bytes with the fixtures, load them from memory or from a scratch folder, and compare the mesh's
 * arrays with what was written. Failing loads from disk must also show a message, so a
 * MessageRecorder has to be hooked in before Load runs.
 */
#include "SceneFixtures.h"
#include "platform/MessageBox.h"
#include "scene/SceneMesh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace scenetest;

class MessageRecorder {
public:
    MessageRecorder() { platform::SetMessageBoxHook([this](const std::string& text, const std::string&) { texts.push_back(text); }); }
    // The hook holds a pointer to this recorder, so it is removed before the recorder goes away.
    // Recorders must not overlap: destroying one unhooks whichever is set.
    ~MessageRecorder() { platform::SetMessageBoxHook(nullptr); }
    std::vector<std::string> texts;
};

TEST(SceneMesh, LoadsEveryArray)
{
    const Geometry quad = Quad(0, 0, 2, 3, -1);
    const std::vector<Influence> influences = {{{0, 1.0f}}, {{1, 0.25f}, {2, 0.75f}}, {}, {{3, 0.5f}}};
    CSceneMesh mesh;
    ASSERT_TRUE(mesh.LoadFromMemory(SceneMeshFile(quad, influences).Bytes()));
    EXPECT_EQ(mesh.Positions(), quad.positions);
    EXPECT_EQ(mesh.SkinnedPositions(), quad.positions);
    EXPECT_EQ(mesh.Normals(), std::vector<Vec3>(4, Vec3{0, 0, 1}));
    EXPECT_EQ(mesh.TexCoords(), (std::vector<float>{0, 0, 2, 0, 2, 3, 0, 3}));
    EXPECT_EQ(mesh.Indices(), quad.indices);
    ASSERT_EQ(mesh.Influences().size(), 4u);
    EXPECT_EQ(mesh.Influences()[1].bones, (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(mesh.Influences()[1].weights, (std::vector<float>{0.25f, 0.75f}));
    EXPECT_TRUE(mesh.Influences()[2].bones.empty());
    EXPECT_EQ(mesh.ObjectMatrix().Translation(), (Vec3{100, 100, 100})) << "kept, though never drawn with";
}

TEST(SceneMesh, TrianglesNamingMissingVerticesAreDropped)
{
    Geometry g = Quad(0, 0, 1, 1, 0);
    // Four vertices allow indices 0 to 3. The second triangle names vertex 4 and is dropped whole;
    // the tenth index has no partners to make a triangle and goes too, leaving six.
    g.indices = {0, 1, 2, 0, 2, 4, 3, 2, 1, 0};
    CSceneMesh mesh;
    ASSERT_TRUE(mesh.LoadFromMemory(SceneMeshFile(g, RigidOnBone0(4)).Bytes()));
    EXPECT_EQ(mesh.Indices(), (std::vector<uint32_t>{0, 1, 2, 3, 2, 1}));
}

TEST(SceneMesh, MissingEmptyAndCorruptFilesAreReported)
{
    ScratchFolder folder("mesh-messages");
    const ByteWriter good = SceneMeshFile(Quad(0, 0, 1, 1, 0), RigidOnBone0(4));
    struct Case {
        const char* name;
        bool write;
        std::vector<unsigned char> bytes;
        const char* message;
    };
    // Counts take 8 bytes and the matrix 64, so a prefix of 80 ends 8 bytes into the first 12-byte
    // position. Leaving off the last 3 bytes cuts the final weight.
    const std::vector<Case> cases = {
        {"missing file", false, {}, "Could not load "},
        {"zero vertex count", true, ByteWriter().U32(0).U32(3).Matrix(Matrix4()).Bytes(), "File is empty or corrupt: "},
        {"zero index count", true, ByteWriter().U32(3).U32(0).Matrix(Matrix4()).Bytes(), "File is empty or corrupt: "},
        {"empty file", true, {}, "File is empty or corrupt: "},
        {"cut inside the influences", true, good.Prefix(good.Size() - 3), "File is empty or corrupt: "},
        {"cut inside the positions", true, good.Prefix(80), "File is empty or corrupt: "},
        {"vertex count larger than the file", true, ByteWriter().U32(0x7FFFFFFFu).U32(3).Matrix(Matrix4()).Zeros(64).Bytes(),
         "File is empty or corrupt: "},
        {"influence count larger than the file", true,
         SceneMeshFile(Quad(0, 0, 1, 1, 0), {{}, {}, {}}).U32(0xFFFFFFFFu).Bytes(), "File is empty or corrupt: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "Assets/Model/Levels/broken mesh.m3d";
        std::filesystem::remove(path);
        if (c.write)
            WriteFile(path, c.bytes);
        // A new recorder for each case, so texts must hold exactly one message, the one this load
        // caused.
        MessageRecorder messages;
        CSceneMesh mesh;
        EXPECT_FALSE(mesh.Load(path));
        EXPECT_EQ(messages.texts, std::vector<std::string>{c.message + path});
        EXPECT_TRUE(mesh.Positions().empty());
        EXPECT_TRUE(mesh.Indices().empty());
        EXPECT_TRUE(mesh.Influences().empty());
    }
    WriteFile("good.m3d", good.Bytes());
    MessageRecorder messages;
    CSceneMesh mesh;
    EXPECT_TRUE(mesh.Load("good.m3d"));
    EXPECT_TRUE(messages.texts.empty());
}

TEST(SceneMesh, TexturePathMustFitItsField)
{
    CSceneMesh mesh;
    // 255 characters pass and 256 do not, so the longest path is one short of the 256-byte field
    // that level scene files give it.
    EXPECT_TRUE(mesh.SetTexturePath(std::string(255, 'a')));
    EXPECT_EQ(mesh.TexturePath().size(), 255u);
    EXPECT_FALSE(mesh.SetTexturePath(std::string(256, 'a')));
    EXPECT_EQ(mesh.TexturePath(), "");
}

} // namespace
