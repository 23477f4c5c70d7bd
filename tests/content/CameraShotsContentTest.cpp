// Every camera shot of every quest level shows the party and the enemy: each fighter's
// vertices, as the battle poses them while idling and attacking (and the Phantom hovering),
// projected through the shot as the game draws the scene, land mostly on the part of the
// screen that the fretboard, the enemy bar and the HUD panels leave free.
#include "ShippedData.h"

#include "battle/Battle.h"
#include "quest/LevelInfo.h"
#include "scene/CameraDirector.h"
#include "scene/GLState.h"
#include "scene/Model.h"
#include "scene/ModelInstance.h"
#include "scene/SceneMesh.h"
#include "scene/SceneObject.h"
#include "scene/SceneRegistry.h"
#include "support/GLContext.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct Box {
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    void Add(float x, float y)
    {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
    }
    bool Empty() const { return left > right; }
};

// What covers the battle at 800 by 600, in screen pixels (origin top left): the enemy bar,
// the score panel, the morale gauge, and the fretboard with its bars from the horizon down.
bool Covered(float x, float y)
{
    const auto in = [&](float l, float t, float r, float b) { return x >= l && x <= r && y >= t && y <= b; };
    if (in(215, 0, 583, 55) || in(8, 330, 242, 495) || in(610, 360, 750, 500))
        return true;
    // The board and its bars: 290 to 510 wide at y = 225, 130 to 670 at the bottom.
    if (y < 225)
        return false;
    const float t = (y - 225) / (600 - 225);
    return x >= 290 - 160 * t && x <= 510 + 160 * t;
}

// The share of the box that lies on the screen and is not covered.
float VisibleShare(const Box& box)
{
    constexpr int kSteps = 24;
    int visible = 0;
    for (int i = 0; i < kSteps; ++i)
        for (int j = 0; j < kSteps; ++j) {
            const float x = box.left + (box.right - box.left) * (i + 0.5f) / kSteps;
            const float y = box.top + (box.bottom - box.top) * (j + 0.5f) / kSteps;
            visible += x >= 0 && x < 800 && y >= 0 && y < 600 && !Covered(x, y);
        }
    return static_cast<float>(visible) / (kSteps * kSteps);
}

// Screen boxes of the three fighters under one camera shot, widened by their drawn vertices.
class FighterBoxes {
public:
    explicit FighterBoxes(const CameraShot& shot) : shot(shot) {}

    void Add(BattleCharacter fighter, const Matrix4& transform, const std::vector<Vec3>& points, float scale)
    {
        CCamera camera;
        camera.SetShot(shot);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        camera.Apply();
        PushBoardView();
        glMultMatrixf(transform.Data());
        glScalef(scale, scale, scale);
        double modelView[16], projection[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
        glPopMatrix();
        SetPerspectiveProjection(800, 600);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        const GLint viewport[4] = {0, 0, 800, 600};
        for (const Vec3& p : points) {
            double x = 0, y = 0, z = 0;
            // Points behind the eye have no place on the screen: they count at the far edge.
            const double eyeZ = modelView[2] * p.x + modelView[6] * p.y + modelView[10] * p.z + modelView[14];
            if (eyeZ >= -0.1 || !gluProject(p.x, p.y, p.z, modelView, projection, viewport, &x, &y, &z)) {
                boxes[static_cast<int>(fighter)].Add(-10000, -10000);
                continue;
            }
            boxes[static_cast<int>(fighter)].Add(static_cast<float>(x), static_cast<float>(600 - y));
        }
    }
    const Box& Of(BattleCharacter fighter) const { return boxes[static_cast<int>(fighter)]; }

private:
    CameraShot shot;
    Box boxes[kBattleCharacters];
};

void AddPoses(FighterBoxes& boxes)
{
    CSceneRegistry& registry = CSceneRegistry::Instance();
    const auto& objects = registry.SceneList();
    // The battle places a scene-mesh enemy first and Wedge last; Mervin is the Wizard model.
    for (size_t i = 0; i < objects.size(); ++i) {
        const BattleCharacter who = i + 1 == objects.size() ? BattleCharacter::Wedge : BattleCharacter::Enemy;
        boxes.Add(who, objects[i]->Transform(), objects[i]->Mesh()->SkinnedPositions(), 1.0f);
    }
    for (CModelInstance* instance : registry.ModelList()) {
        const bool wizard = instance->Model()->Path() == CModel::kWizardPath;
        for (const ModelGroup& group : instance->Model()->Groups())
            boxes.Add(wizard ? BattleCharacter::Mervin : BattleCharacter::Enemy, instance->Transform(), group.skinned,
                      wizard ? 0.5f : 1.0f);
    }
}

class CameraShotsContent : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!content::DataFolderBuilt())
            GTEST_SKIP() << "no generated data";
        REQUIRE_GL_CONTEXT();
        previous = std::filesystem::current_path();
        std::filesystem::current_path(content::DataFolder());
    }
    void TearDown() override
    {
        if (!previous.empty())
            std::filesystem::current_path(previous);
        CSceneRegistry::Instance().ClearScene();
        CSceneRegistry::Instance().ClearModels();
        testsupport::ResetGLState();
    }
    std::filesystem::path previous;
};

TEST_F(CameraShotsContent, EveryShotOfEveryLevelShowsThePartyAndTheEnemy)
{
    // The boxes hold every pose of the idle and attack clips and the whole hover, so a fighter
    // shows more of itself at any one moment than its box does.
    constexpr float kLeastVisibleShare = 0.6f;
    const char* names[] = {"Wedge", "Mervin", "enemy"};
    for (const char* infoFile : {"Scripts/level1info.info", "Scripts/level2info.info", "Scripts/level3info.info"}) {
        const LevelInfo info = ReadLevelInfo(infoFile);
        CCameraDirector director;
        director.AddShot(CameraShot{}); // shot 0: the game camera as a level finds it
        ASSERT_TRUE(director.LoadShots(info.shotsFile)) << info.shotsFile;
        ASSERT_GE(director.ShotCount(), 3) << "the two spell shots exist";

        CBattle battle;
        battle.Load(info);
        battle.LoadClips(info);
        battle.LoadSkeletons(info);
        std::vector<FighterBoxes> boxes;
        for (const CameraShot& shot : director.Shots())
            boxes.emplace_back(shot);
        for (BattleAction action : {BattleAction::Idle, BattleAction::Attack}) {
            for (int f = 0; f < kBattleCharacters; ++f) {
                battle.SetAnimating(static_cast<BattleCharacter>(f), true);
                battle.PlayClip(static_cast<BattleCharacter>(f), action);
            }
            for (int step = 0; step < 40; ++step) {
                battle.Step(0.05f);
                battle.Present();
                for (FighterBoxes& shotBoxes : boxes)
                    AddPoses(shotBoxes);
            }
        }
        for (size_t s = 0; s < boxes.size(); ++s)
            for (int f = 0; f < kBattleCharacters; ++f) {
                const Box& box = boxes[s].Of(static_cast<BattleCharacter>(f));
                ASSERT_FALSE(box.Empty()) << infoFile << " " << names[f];
                const float share = VisibleShare(box);
                EXPECT_GE(share, kLeastVisibleShare) << infoFile << " shot " << s << ": " << names[f] << " shows " << share << " at x "
                                                     << box.left << ".." << box.right << ", y " << box.top << ".."
                                                     << box.bottom;
            }
        battle.Reset();
        CSceneRegistry::Instance().ClearScene();
        CSceneRegistry::Instance().ClearModels();
    }
}

} // namespace
