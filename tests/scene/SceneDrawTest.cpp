// Scene objects, model instances and the registry's lists drawn on the offscreen GL context.
#include "SceneFixtures.h"
#include "media/TextureManager.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "scene/GLState.h"
#include "scene/LevelScene.h"
#include "scene/Model.h"
#include "scene/ModelInstance.h"
#include "scene/SceneMesh.h"
#include "scene/SceneObject.h"
#include "scene/SceneRegistry.h"
#include "support/GLContext.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace scenetest;
using testsupport::ReadPixel;

struct Rgb {
    int r, g, b;
};
// The background is the clear colour from SetUp in bytes: 0.25 * 255 = 63.75, which rounds to 64.
// The two must change together.
constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBackground{0, 0, 64};

// Screen pixel of a world point under the standard perspective and an identity model-view.
struct ScreenPoint {
    int x, y;
};
// Assumes an 800x600 viewport, a vertical field of view of 45 degrees and a negative z. For (-2,
// 0, -5) half the visible height is 5 * tan(22.5°) = 2.071 and half the width 2.761, so x is 400 -
// 2 / 2.761 * 400 = 110 and y is 300. Screen y grows downwards, hence the minus sign.
ScreenPoint Project(float x, float y, float z)
{
    const float halfHeight = -z * std::tan(22.5f * 3.14159265f / 180.0f);
    return {static_cast<int>(std::lround(400 + x / (halfHeight * 4 / 3) * 400)),
            static_cast<int>(std::lround(300 - y / halfHeight * 300))};
}

void ExpectColour(ScreenPoint at, Rgb expected, int tolerance = 2)
{
    const testsupport::Pixel p = ReadPixel(at.x, at.y);
    EXPECT_NEAR(p.r, expected.r, tolerance) << "at " << at.x << "," << at.y;
    EXPECT_NEAR(p.g, expected.g, tolerance) << "at " << at.x << "," << at.y;
    EXPECT_NEAR(p.b, expected.b, tolerance) << "at " << at.x << "," << at.y;
}

GLuint SolidTexture(Rgb colour)
{
    // The qualification is required: inside this function the plain name finds the Rgb version,
    // which hides the one from scenetest.
    return scenetest::SolidTexture(static_cast<unsigned char>(colour.r), static_cast<unsigned char>(colour.g),
                                   static_cast<unsigned char>(colour.b));
}

void WriteTarga(const std::string& path, Rgb colour)
{
    std::vector<unsigned char> pixels;
    // Targa stores each pixel as blue, green, red, so the channels are pushed in that order for
    // all 16 pixels.
    for (int i = 0; i < 16; ++i)
        for (int channel : {colour.b, colour.g, colour.r})
            pixels.push_back(static_cast<unsigned char>(channel));
    WriteFile(path, Targa24(4, 4, pixels));
}

// Collects the text of message boxes while it lives. The hook captures this object's address, so
// the object must stay where it is, and the destructor removes the hook before that address
// becomes invalid.
class MessageRecorder {
public:
    MessageRecorder() { platform::SetMessageBoxHook([this](const std::string& text, const std::string&) { texts.push_back(text); }); }
    ~MessageRecorder() { platform::SetMessageBoxHook(nullptr); }
    std::vector<std::string> texts;
};

class SceneDrawTest : public ::testing::Test {
protected:
    // Sets the GL state that the expected colours depend on. GL_REPLACE shows texture colours
    // without lighting or tint, culling is off so winding does not matter, and GL_LESS lets the
    // nearer surface win.
    void SetUp() override
    {
        REQUIRE_GL_CONTEXT();
        RestorePerspective3D();
        glClearColor(0.0f, 0.0f, 0.25f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthFunc(GL_LESS);
    }
    // The registry and the texture manager are singletons, so anything left in them would carry
    // over into the next test.
    void TearDown() override
    {
        registry.ClearScene();
        registry.ClearModels();
        CTextureManager::Instance().UnloadAll();
        for (GLuint name : textures)
            glDeleteTextures(1, &name);
    }

    // A registered quad mesh with its object placed at (x, y, z), on the scene list.
    CSceneObject* AddQuadObject(float x, float y, float z, float halfSize, Rgb colour, const std::string& texturePath = "")
    {
        auto mesh = std::make_unique<CSceneMesh>();
        // EXPECT_TRUE is used because ASSERT macros return without a value and cannot appear in a
        // function that returns a pointer.
        EXPECT_TRUE(mesh->LoadFromMemory(SceneMeshFile(Quad(-halfSize, -halfSize, halfSize, halfSize, 0), RigidOnBone0(4)).Bytes()));
        // The path only influences how the object is treated when drawn; the visible colour comes
        // from the texture set below. A test can therefore use a special path without having such
        // a file.
        mesh->SetTexturePath(texturePath);
        CSceneObject* object = registry.CreateSceneObject(registry.AddMesh(std::move(mesh)));
        object->SetTranslation(x, y, z);
        textures.push_back(SolidTexture(colour));
        object->SetTexture(textures.back());
        registry.AddToSceneList(object);
        return object;
    }

    CSceneRegistry& registry = CSceneRegistry::Instance();
    // Texture names created by AddQuadObject, kept so that TearDown can delete them.
    std::vector<GLuint> textures;
};

TEST_F(SceneDrawTest, ASceneObjectAndAModelInstanceDrawWhereTheyStand)
{
    ScratchFolder folder("draw-objects");
    AddQuadObject(-2, 0, -5, 0.5f, kRed);

    WriteTarga("Assets/Images/Textures/green.tga", kGreen);
    // The material names a folder that does not exist here. The texture is still found, because
    // only the file name is looked up under Assets/Images/Textures.
    WriteFile("Assets/Model/Characters/Fighter.m3d",
              ModelFile({{Quad(-0.5f, -0.5f, 0.5f, 0.5f, 0), "D:/paint/green.tga", RigidOnBone0(4)}}).Bytes());
    auto model = std::make_unique<CModel>();
    ASSERT_TRUE(model->Load("Assets/Model/Characters/Fighter.m3d"));
    EXPECT_NE(model->Groups()[0].texture, 0u) << "texture found through the texture manager";
    CModelInstance* instance = registry.CreateModelInstance(registry.AddModel(std::move(model)));
    instance->Transform().SetTranslation(2, 0, -5);
    registry.AddToModelList(instance);

    registry.DrawSceneList();
    registry.DrawModelList();
    // Each quad reaches 0.5 from its centre, so points 0.4 away must show its colour and a point
    // 0.7 above must show the background.
    ExpectColour(Project(-2, 0, -5), kRed);
    ExpectColour(Project(-2.4f, 0.4f, -5), kRed);
    ExpectColour(Project(2, 0, -5), kGreen);
    ExpectColour(Project(2.4f, -0.4f, -5), kGreen);
    ExpectColour(Project(0, 0, -5), kBackground);
    ExpectColour(Project(-2, 0.7f, -5), kBackground);
    // SetUp switched culling off, so finding it on proves that drawing the instance changed it.
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE)) << "an instance turns culling back on";
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(SceneDrawTest, TheWizardIsDrawnAtHalfSize)
{
    ScratchFolder folder("draw-wizard");
    WriteTarga("Assets/Images/Textures/green.tga", kGreen);
    const auto file = ModelFile({{Quad(-1, -1, 1, 1, 0), "green.tga", RigidOnBone0(4)}}).Bytes();
    struct Case {
        const char* path;
        Rgb atHalfWidth;
    };
    // Both files have the same content and differ only in path. The quad reaches 1 from its
    // centre, or 0.5 when halved: x = 0.4 is covered in both cases, x = 0.75 only at full size.
    for (const Case& c : {Case{"Assets/Model/Characters/KZ_Wizard.m3d", kBackground}, Case{"Assets/Model/Characters/KZ_Mage.m3d", kGreen}}) {
        SCOPED_TRACE(c.path);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        WriteFile(c.path, file);
        CModel model;
        ASSERT_TRUE(model.Load(c.path));
        CModelInstance instance(&model);
        instance.Transform().SetTranslation(0, 0, -5);
        instance.Draw();
        ExpectColour(Project(0.4f, 0.4f, -5), kGreen);
        ExpectColour(Project(0.75f, 0, -5), c.atHalfWidth);
    }
}

// A small red quad stands in front of a large green one. Normally depth keeps the centre red; with
// one of the two leaf paths the farther quad covers it. The path is compared case-sensitively, as
// the spelling KZ_leaves shows.
TEST_F(SceneDrawTest, LeafObjectsCoverNearerObjects)
{
    struct Case {
        const char* texturePath;
        Rgb centre;
    };
    const Case cases[] = {
        {CSceneRegistry::kLeavesTexturePath, kGreen},
        {CSceneRegistry::kBrownLeavesTexturePath, kGreen},
        {"Assets/Images/Textures/KZ_leaves.tga", kRed},
        {"Assets/Images/Textures/Stone.tga", kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texturePath);
        registry.ClearScene();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        AddQuadObject(0, 0, -3, 0.5f, kRed);
        AddQuadObject(0, 0, -8, 2.5f, kGreen, c.texturePath);
        registry.DrawSceneList();
        ExpectColour(Project(0, 0, -3), c.centre);
        // This corner lies outside the near quad on screen: 2.2 / 8 = 0.275 against 0.5 / 3 =
        // 0.167. It proves that the far quad is drawn in every case.
        ExpectColour(Project(2.2f, 2.2f, -8), kGreen);
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    }
}

// Reads back the current colour, which stays set after a draw and so tells which alpha the object
// used.
float CurrentAlpha()
{
    float colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    return colour[3];
}

TEST_F(SceneDrawTest, ThePhantomShowsAtHalfAlphaAndFadesOutOverTwoSeconds)
{
    platform::UseManualClock(true);
    CSceneObject* phantom = AddQuadObject(0, 0, -5, 1, kRed, CSceneObject::kPhantomTexturePath);
    // Differs from the phantom's path only in the case of the extension, so it must stay opaque.
    CSceneObject* other = AddQuadObject(3, 0, -5, 0.5f, kRed, "Assets/Images/Textures/KZ_Phantom_Texture.TGA");
    struct Step {
        bool fade;
        double seconds;
        float alpha;
    };
    // While fading, alpha is 0.5 * (1 - t / 2) with t in seconds since the first StartFade: 0.25
    // after 1 s, 0.125 after 1.5 s and 0 from 2 s on. StartFade is called again in each later step
    // and must not restart the fade.
    const Step steps[] = {
        {false, 1.0, 0.5f}, {true, 0.0, 0.5f}, {true, 1.0, 0.25f}, {true, 0.5, 0.125f}, {true, 0.5, 0.0f}, {true, 3.0, 0.0f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.seconds);
        if (step.fade)
            phantom->StartFade();
        platform::AdvanceManualClock(step.seconds);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Draw is called directly instead of through the registry's list, so the test enables
        // texturing itself.
        glEnable(GL_TEXTURE_2D);
        phantom->Draw();
        EXPECT_NEAR(CurrentAlpha(), step.alpha, 1e-5f);
        // Blending mixes red with the blue background: at alpha 0.5 the pixel is about (127, 0,
        // 32). The wider tolerance absorbs the truncation to whole numbers.
        const int red = static_cast<int>(255 * step.alpha);
        ExpectColour(Project(0, 0, -5), {red, 0, static_cast<int>(64 * (1 - step.alpha))}, 3);
        // Drawn straight after the phantom to show that its reduced alpha does not leak into the
        // next object.
        other->Draw();
        EXPECT_EQ(CurrentAlpha(), 1.0f);
    }
    EXPECT_EQ(phantom->FadeProgress(), 1.0f);
    platform::UseManualClock(false);

    // A model read from memory was given no path, so it cannot match the phantom's.
    CModel model;
    model.LoadFromMemory(ModelFile({{Quad(0, 0, 1, 1, 0), "x.tga", RigidOnBone0(4)}}).Bytes());
    model.Draw();
    EXPECT_EQ(CurrentAlpha(), 1.0f) << "any other model is opaque";
}

TEST_F(SceneDrawTest, ThePhantomModelDrawsAtHalfAlpha)
{
    ScratchFolder folder("draw-phantom-model");
    WriteFile(CModel::kPhantomPath, ModelFile({{Quad(0, 0, 1, 1, 0), "x.tga", RigidOnBone0(4)}}).Bytes());
    MessageRecorder messages; // its texture is missing
    CModel model;
    ASSERT_TRUE(model.Load(CModel::kPhantomPath));
    // A missing texture produces one message but does not make the load fail.
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Texture could not load."});
    model.Draw();
    EXPECT_EQ(CurrentAlpha(), 0.5f);
}

TEST_F(SceneDrawTest, ALevelSceneStandsAtItsPlacementWithItsTextures)
{
    ScratchFolder folder("level-scene");
    WriteTarga("Assets/Images/Textures/wall.tga", kRed);
    WriteFile("Assets/Model/Levels/Tavern.kzs",
              LevelSceneFile({{Quad(-1, -1, 1, 1, 0), "C:/art/wall.tga"}, {Quad(0, 0, 1, 1, 0), "missing.tga"}}).Bytes());
    // The placement comes from the level's info: a position and rotations in degrees, here 90
    // around z.
    LevelInfo info;
    info.scenePosition[0] = 0;
    info.scenePosition[1] = 0.5f;
    info.scenePosition[2] = -6;
    info.sceneRotation[2] = 90;

    MessageRecorder messages;
    CLevelScene scene;
    scene.Load("Assets/Model/Levels/Tavern.kzs", info);
    ASSERT_EQ(scene.Objects().size(), 2u);
    // The indices start at 0 because the registry's meshes are cleared after each test.
    EXPECT_EQ(scene.MeshIndices(), (std::vector<int>{0, 1}));
    EXPECT_EQ(registry.SceneList(), scene.Objects());
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Texture could not load."});
    EXPECT_NE(scene.Objects()[0]->Texture(), 0u);
    // The second object keeps texture 0 but is still created and placed in the scene list.
    EXPECT_EQ(scene.Objects()[1]->Texture(), 0u);
    EXPECT_EQ(scene.Objects()[0]->Mesh()->TexturePath(), "Assets/Images/Textures/wall.tga");

    Matrix4 expected;
    expected.SetTranslation(0, 0.5f, -6);
    // The level data uses the 3.14/180 conversion, giving 1.57 radians. The exact factor would
    // differ by about 0.0008 and fail the comparison below.
    expected.RotateZ(90 * kDataDegreesToRadians);
    for (CSceneObject* object : scene.Objects()) {
        EXPECT_TRUE(object->IsShown());
        for (int i = 0; i < 16; ++i)
            EXPECT_FLOAT_EQ(object->Transform().m[i], expected.m[i]) << "the file's object matrix is not applied";
    }

    registry.DrawSceneList();
    // The square is turned by 90 degrees about its own centre, so it still covers the point where
    // it was placed.
    ExpectColour(Project(0, 0.5f, -6), kRed);

    CLevelScene missing;
    // The count stays at the one message from the first scene, so a missing scene file gives an
    // empty object list and no message.
    missing.Load("Assets/Model/Levels/none.kzs", info);
    EXPECT_TRUE(missing.Objects().empty());
    EXPECT_EQ(messages.texts.size(), 1u) << "a missing level scene shows no message";
}

} // namespace
