/*
 * Plays battles built from the fixture files and checks where the fighters end up, both in the
 * scene registry's data and in drawn pixels. A BattleScene loads the files and sets the fighters
 * idle, Step advances clips and movement, and Present hands the new poses to the registry. Each
 * clip key moves the one bone to a known offset, so the first vertex reveals the clip and key
 * being shown. The registry is shared between scenes and is cleared when a BattleScene ends.
 */
#include "BattleTestFixture.h"
#include "CaseName.h"

#include <gtest/gtest.h>

namespace {

using namespace battletest;

// A player moves on by one key per update while its elapsed time passes the current key's
// start; at the slowest clip speed (0.5) this step is a whole key long.
constexpr float kOneKey = 2 * kKeySeconds;

struct EnemyPathCase {
    // Compared as a whole string: another case or backslashes turn the same name into a model.
    const char* path;
    bool sceneMesh;
};

class EnemyPaths : public BattleTest, public testing::WithParamInterface<EnemyPathCase> {};

// Wedge adds one scene mesh and Mervin one model, so the enemy is whichever list holds two.
// Playing a clip then proves that either kind is animated: two steps bring the attack to key 2, at
// x = 12.
TEST_P(EnemyPaths, OnlyTheTwoFixedPathsAreSceneMeshes)
{
    BattleFiles files;
    files.enemyModel = GetParam().path;
    BattleScene scene(files);
    CSceneRegistry& registry = CSceneRegistry::Instance();
    EXPECT_EQ(registry.SceneList().size(), GetParam().sceneMesh ? 2u : 1u);
    EXPECT_EQ(registry.ModelList().size(), GetParam().sceneMesh ? 1u : 2u);
    scene.battle.PlayClip(BC::Enemy, BA::Attack);
    scene.Step(kOneKey, 2);
    ExpectAt(scene.Drawn(BC::Enemy), KeyOffset(BA::Attack, 2));
}

INSTANTIATE_TEST_SUITE_P(Paths, EnemyPaths,
                         testing::Values(EnemyPathCase{kPhantomPath, true}, EnemyPathCase{kDrunkardPath, true},
                                         EnemyPathCase{kDragonPath, false},
                                         EnemyPathCase{"Assets/Model/Characters/kz_phantom.m3d", false},
                                         EnemyPathCase{"Assets\\Model\\Characters\\KZ_Phantom.m3d", false}),
                         [](const auto& info) { return CaseName(info.index, info.param.path); });

TEST_F(BattleTest, FightersArePlacedFromTheLevelInformation)
{
    BattleFiles files;
    files.enemyModel = kPhantomPath;
    BattleScene scene(files);
    CSceneObject* enemy = scene.EnemyObject();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->Mesh()->TexturePath(), CSceneObject::kPhantomTexturePath);
    ExpectAt(enemy->Transform().Translation(), {5.0f, 0.0f, 2.0f});
    EXPECT_FALSE(enemy->IsFading());
}

// The hover moves one unit per second and stops exactly at its limits, 1.0 and 2.5. From 1.2 a
// full step would reach 0.8 but is cut to 1.0, and 2.2 becomes 2.5 instead of 2.6; the next step
// goes the other way.
TEST_F(BattleTest, ThePhantomSinksFirstAndTurnsOneBelowAndHalfAboveItsPlace)
{
    BattleScene scene; // the Phantom placed at z = 2
    const float expected[] = {1.6f, 1.2f, 1.0f, 1.4f, 1.8f, 2.2f, 2.5f, 2.1f, 1.7f};
    for (float z : expected) {
        scene.Step(0.4f);
        EXPECT_NEAR(scene.EnemyObject()->Transform().Translation().z, z, 1e-5f);
    }
}

TEST_F(BattleTest, TheDrunkardDoesNotHover)
{
    BattleFiles files;
    files.enemyModel = kDrunkardPath;
    BattleScene scene(files);
    scene.Step(0.4f, 5);
    EXPECT_EQ(scene.EnemyObject()->Transform().Translation().z, 2.0f);
}

// Three keys last two steps: the first reaches key 1 and the second key 2. The third ends the
// attack and already shows idle key 0, so no step is left without a pose.
TEST_F(BattleTest, AnEndingAttackHandsOverToIdleInTheSameStep)
{
    BattleScene scene;
    scene.battle.PlayClip(BC::Wedge, BA::Attack);
    scene.Step(kOneKey, 2);
    EXPECT_EQ(scene.Clip(BC::Wedge), "WedgeAttack");
    ExpectAt(scene.Drawn(BC::Wedge), KeyOffset(BA::Attack, 2));
    scene.Step(kOneKey);
    EXPECT_EQ(scene.Clip(BC::Wedge), "WedgeIdle");
    ExpectAt(scene.Drawn(BC::Wedge), KeyOffset(BA::Idle, 0));
    EXPECT_TRUE(scene.battle.IsAnimating(BC::Wedge));
}

// The third step ends the clips. After that neither further steps nor a new idle clip for Mervin
// may move the bodies from key 2, at x = 32, and the Phantom's hover stays where it stopped.
TEST_F(BattleTest, ADeathClipHoldsItsLastPose)
{
    BattleScene scene;
    for (BC fighter : {BC::Mervin, BC::Enemy})
        scene.battle.PlayClip(fighter, BA::Death);
    scene.Step(kOneKey, 3);
    for (BC fighter : {BC::Mervin, BC::Enemy}) {
        EXPECT_FALSE(scene.battle.IsAnimating(fighter));
        EXPECT_EQ(scene.Clip(fighter), "none");
        ExpectAt(scene.Drawn(fighter), KeyOffset(BA::Death, 2));
    }
    EXPECT_TRUE(scene.EnemyObject()->IsFading()) << "the Phantom fades once its death has ended";
    const float hoverStopped = scene.EnemyObject()->Transform().Translation().z;

    scene.battle.PlayClip(BC::Mervin, BA::Idle);
    scene.Step(0.5f, 4);
    ExpectAt(scene.Drawn(BC::Mervin), KeyOffset(BA::Death, 2));
    ExpectAt(scene.Drawn(BC::Enemy), KeyOffset(BA::Death, 2));
    EXPECT_EQ(scene.EnemyObject()->Transform().Translation().z, hoverStopped);
}

// Two steps show the last death key, but the clip ends on the third, so the fade must not have
// begun.
TEST_F(BattleTest, TheFadeWaitsForTheEndOfTheDeath)
{
    BattleScene scene;
    scene.battle.PlayClip(BC::Enemy, BA::Death);
    scene.Step(kOneKey, 2);
    EXPECT_FALSE(scene.EnemyObject()->IsFading());
}

TEST_F(BattleTest, PlayingTheCurrentClipRestartsIt)
{
    BattleFiles files;
    // Six keys keep the idle clip from reaching its end within the four steps of this test.
    files.keysPerClip = 6;
    BattleScene scene(files);
    scene.Step(kOneKey, 3);
    ExpectAt(scene.Drawn(BC::Wedge), KeyOffset(BA::Idle, 3));
    scene.battle.PlayClip(BC::Wedge, BA::Idle);
    // One step after the restart shows key 1; without a restart it would show key 4.
    scene.Step(kOneKey);
    ExpectAt(scene.Drawn(BC::Wedge), KeyOffset(BA::Idle, 1));
}

TEST_F(BattleTest, ClipSpeedsScaleTheStep)
{
    // Mervin's idle plays at 1.5, Wedge's at 0.5: after 0.1 s of steps Mervin is past the
    // first key's end, Wedge is not.
    BattleFiles files;
    files.keysPerClip = 6;
    BattleScene scene(files);
    // Mervin gains 0.12 s of clip time per step and passes the starts of keys 0 and 1, at 0 and
    // 0.1 s. Wedge gains 0.04 s, passes key 0 at once, but at 0.08 s has not reached key 1's
    // start.
    scene.Step(0.08f, 2);
    ExpectAt(scene.Drawn(BC::Mervin), KeyOffset(BA::Idle, 2));
    ExpectAt(scene.Drawn(BC::Wedge), KeyOffset(BA::Idle, 1));
}

TEST_F(BattleTest, PosesAreDrawnOnlyOncePresented)
{
    BattleScene scene;
    scene.battle.PlayClip(BC::Wedge, BA::Hurt);
    // Even this short step passes key 0, which starts at 0, so key 1 is ready but stays undrawn
    // until Present.
    scene.battle.Step(0.01f);
    ExpectAt(scene.Drawn(BC::Wedge), {});
    scene.battle.Present();
    ExpectAt(scene.Drawn(BC::Wedge), KeyOffset(BA::Hurt, 1));
}

// Step also presents, so both the poses and the hover must stand still through 1.5 s after the
// Reset.
TEST_F(BattleTest, NothingIsSteppedAfterReset)
{
    BattleScene scene;
    scene.battle.PlayClip(BC::Wedge, BA::Attack);
    scene.Step(0.1f);
    const Vec3 wedge = scene.Drawn(BC::Wedge), mervin = scene.Drawn(BC::Mervin);
    const float enemyZ = scene.EnemyObject()->Transform().Translation().z;
    scene.battle.Reset();
    scene.Step(0.3f, 5);
    ExpectAt(scene.Drawn(BC::Wedge), wedge);
    ExpectAt(scene.Drawn(BC::Mervin), mervin);
    EXPECT_EQ(scene.EnemyObject()->Transform().Translation().z, enemyZ);
    EXPECT_EQ(scene.Clip(BC::Wedge), "WedgeAttack") << "Reset leaves the current clips";
}

TEST_F(BattleTest, ResetThenLoadPlaysAgain)
{
    BattleScene scene;
    scene.battle.Reset();
    // Load adds the fighters to the registry again. Leftover entries would make Drawn and
    // EnemyObject pick the wrong ones, since they go by list position and size.
    CSceneRegistry::Instance().ClearScene();
    CSceneRegistry::Instance().ClearModels();
    scene.battle.Load(scene.info);
    scene.battle.LoadClips(scene.info);
    scene.battle.LoadSkeletons(scene.info);
    scene.battle.PlayClip(BC::Wedge, BA::Attack);
    scene.Step(kOneKey, 2);
    ExpectAt(scene.Drawn(BC::Wedge), KeyOffset(BA::Attack, 2));
    ExpectAt(scene.Drawn(BC::Mervin), {}); // Mervin has no clip yet
}

} // namespace

namespace {

// World x, y to a screen pixel under glOrtho(-20, 20, -15, 15): 20 pixels per unit.
testsupport::Pixel PixelAt(float x, float y)
{
    // Screen rows count downwards, so y is flipped: the point (13, 1) becomes pixel (660, 280).
    return testsupport::ReadPixel(static_cast<int>((x + 20.0f) * 20.0f), static_cast<int>((15.0f - y) * 20.0f));
}

void DrawFighters()
{
    // The white background makes a red value of 255 mean that nothing dark was drawn at that
    // pixel.
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-20, 20, -15, 15, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    CSceneRegistry::Instance().DrawSceneList();
    CSceneRegistry::Instance().DrawModelList();
}

TEST_F(BattleTest, TheRegistryDrawsAPoseOnceItIsPresented)
{
    BattleFiles files;
    files.gridSide = 20; // Wedge covers x and y from 0 to 1.9, drawn black without its picture
    BattleScene scene(files);
    // Two steps reach attack key 2, which shifts Wedge's square to x from 12 to 13.9. The sampled
    // point (13, 1) lies inside it, and outside the square he fills before the pose is presented.
    scene.battle.PlayClip(BC::Wedge, BA::Attack);
    scene.battle.Step(kOneKey);
    scene.battle.Step(kOneKey);
    const Vec3 attack = KeyOffset(BA::Attack, 2);
    DrawFighters();
    EXPECT_EQ(PixelAt(attack.x + 1.0f, 1.0f).r, 255) << "not yet presented";
    scene.battle.Present();
    DrawFighters();
    EXPECT_EQ(PixelAt(attack.x + 1.0f, 1.0f).r, 0) << "Wedge is drawn where the attack's last key puts him";
}

} // namespace
