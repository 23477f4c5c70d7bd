// The kept start of a song frame on the test GL context: it comes back as it was drawn, colour
// and depth, and any change to what drew it has it drawn again.
#include "SceneFixtures.h"
#include "scene/GLState.h"
#include "scene/LevelScene.h"
#include "scene/SceneMesh.h"
#include "scene/SceneObject.h"
#include "scene/SceneRegistry.h"
#include "scene/StaticSceneCache.h"
#include "support/GLContext.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace scenetest;

constexpr std::array<GLfloat, 16> kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

std::vector<unsigned char> ReadColour()
{
    // Four bytes for each pixel of an 800 by 600 window. A row is 3200 bytes, a multiple of 4, so
    // GL's default packing adds no padding.
    std::vector<unsigned char> pixels(800 * 600 * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

std::vector<GLuint> ReadDepth()
{
    std::vector<GLuint> depth(800 * 600);
    glReadPixels(0, 0, 800, 600, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, depth.data());
    return depth;
}

class StaticSceneCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_GL_CONTEXT();
        testsupport::ResetGLState();
        RestorePerspective3D();
        // These start values differ from the ones the change cases set, GL_MODULATE and GL_ONE
        // with GL_ONE, so that those count as changes.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthFunc(GL_LESS);
        glEnable(GL_DEPTH_TEST);
        registry.ClearScene();
        // The small light quad lies in front of the large dark one and overlaps it, so the picture
        // holds two depths besides the cleared one. Both pointers are good until the next
        // ClearScene.
        near = AddUnskinnedQuad(0.3f, 0, -4, 0.5f, 0xc0);
        far = AddUnskinnedQuad(0, 0, -6, 1.5f, 0x40);
    }
    void TearDown() override
    {
        cache.Forget();
        // The objects go before the textures they are drawn with.
        registry.ClearScene();
        glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
        glDisable(GL_DEPTH_TEST);
    }

    // A level scene quad (no skin) of a grey texture, on the scene list.
    CSceneObject* AddUnskinnedQuad(float x, float y, float z, float half, unsigned char grey)
    {
        auto meshes = CLevelScene::ReadMeshes(LevelSceneFile({{Quad(-half, -half, half, half, 0), ""}}).Bytes());
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(meshes.size(), 1u);
        CSceneObject* object = registry.CreateSceneObject(registry.AddMesh(std::move(meshes.at(0))));
        object->SetTranslation(x, y, z);
        object->SetTexture(GreyTexture(grey));
        registry.AddToSceneList(object);
        return object;
    }
    GLuint GreyTexture(unsigned char grey)
    {
        textures.push_back(SolidTexture(grey, grey, grey));
        return textures.back();
    }
    // Carries the scene list and its change count as they are at the call, so a fresh view is
    // needed after a change; an old one would still match the kept picture.
    StaticSceneView View(float boardDepthReach = -1.0f) const
    {
        return CurrentStaticSceneView(kIdentity, boardDepthReach, registry.SceneListChanges(), registry.SceneList());
    }
    // As a song frame starts: the kept picture, or the cleared window and the objects drawn and kept.
    bool DrawStart()
    {
        // Taken before drawing and used for both Restore and Keep, so the picture is kept under
        // the state it was drawn from, whatever state drawing leaves behind.
        const StaticSceneView view = View();
        if (cache.Restore(view))
            return true;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        registry.DrawSceneList();
        glEnable(GL_DEPTH_TEST);
        cache.Keep(view);
        return false;
    }

    CSceneRegistry& registry = CSceneRegistry::Instance();
    CStaticSceneCache cache;
    std::vector<GLuint> textures;
    CSceneObject* near = nullptr;
    CSceneObject* far = nullptr;
};

TEST_F(StaticSceneCacheTest, AKeptStartComesBackAsDrawnInColourAndDepth)
{
    glClearColor(0.0f, 0.0f, 0.25f, 1.0f);
    ASSERT_FALSE(DrawStart()) << "nothing kept yet";
    const std::vector<unsigned char> colour = ReadColour();
    const std::vector<GLuint> depth = ReadDepth();
    // The background has no red and the quads are grey, so comparing red alone tells them apart.
    EXPECT_NE(testsupport::ReadPixel(400, 300).r, testsupport::ReadPixel(10, 10).r) << "the objects are on screen";

    // The clear colour is not part of what Restore compares: the start must come back although it
    // has changed. White also makes any pixel that was not copied back stand out.
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); // the next frame's buffer holds something else
    ASSERT_TRUE(DrawStart());
    EXPECT_TRUE(ReadColour() == colour) << "colour copied back as drawn";
    EXPECT_TRUE(ReadDepth() == depth) << "depth copied back as drawn";
    // The clear colour belongs to the shared context and would otherwise carry over into later
    // tests.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

TEST_F(StaticSceneCacheTest, AnyChangeToWhatDrewItHasItDrawnAgain)
{
    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    // The first case is the control: it must restore, which shows that the others fail because of
    // their change. The lambdas capture this rather than the quads, as near and far are replaced
    // by each SetUp and must be looked up when the change is applied.
    const Case cases[] = {
        {"nothing", [] {}},
        {"camera moved", [] { glTranslatef(0.0f, 0.01f, 0.0f); }},
        {"projection", [] { SetPerspectiveProjection(800, 500); }},
        {"viewport", [] { glViewport(0, 0, 400, 300); }},
        {"fog", [] { glEnable(GL_FOG); }},
        {"lighting", [] { glEnable(GL_LIGHTING); }},
        {"alpha test", [] { glEnable(GL_ALPHA_TEST); }},
        {"texture environment", [] { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE); }},
        {"blend function", [] { glBlendFunc(GL_ONE, GL_ONE); }},
        {"object moved", [this] { near->SetTranslation(0.3f, 0.0f, -4.5f); }},
        {"object texture", [this] { far->SetTexture(GreyTexture(0x80)); }},
        {"object added", [this] { AddUnskinnedQuad(-1, 0, -5, 0.2f, 0xff); }},
        {"object removed", [this] { registry.RemoveFromSceneList(near); }},
        {"buffers prepared for a new level", [this] { cache.Prepare(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Run by hand so that each case starts from the same state, two new quads and nothing
        // kept. The first TearDown undoes the SetUp the test framework has already run.
        TearDown();
        SetUp();
        DrawStart();
        // Keeps the camera case's glTranslatef from outlasting its case.
        glPushMatrix();
        c.apply();
        const bool restored = cache.Restore(View());
        glPopMatrix();
        EXPECT_EQ(restored, c.change == std::string("nothing"));
    }
    TearDown();
    SetUp();
    DrawStart();
    // The start was kept with the default reach of -1, so asking for 2.5 must not match it even
    // though the scene is the same.
    EXPECT_FALSE(cache.Restore(View(2.5f))) << "the board's reserved depth reaching further";
}

} // namespace
