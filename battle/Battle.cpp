/*
 * Loads the fighters into the scene registry and moves their poses from the battle thread to the
 * drawn meshes. Each surface has three equally large vertex buffers that rotate by swapping: Step
 * skins into one, swaps it with the ready one under stateLock, and Present swaps the ready one
 * with the drawn one. Hover height and fade take the same route, as values that Step leaves and
 * Present applies. A fighter is stepped only once it has a displayed object, a started clip and
 * its animating flag. Load fills pointers into registry data, so Reset has to come before another
 * Load.
 */
#include "battle/Battle.h"

#include "app/BattleThread.h"
#include "media/TextureManager.h"
#include "quest/LevelInfo.h"
#include "scene/Model.h"
#include "scene/ModelInstance.h"
#include "scene/SceneMesh.h"
#include "scene/SceneObject.h"
#include "scene/SceneRegistry.h"

#include <memory>
#include <string_view>

namespace {

using LevelPath = char (LevelInfo::*)[LevelInfo::kPathSize];

// One row of the clip table. The file is a pointer to a LevelInfo member, so one constant table
// serves every level: info.*setup.file picks that level's path. LoadClips indexes the table with
// the enum values, so its rows and columns must keep the order of BattleCharacter and
// BattleAction.
struct ClipSetup {
    const char* name;
    const char* animationName;
    bool loop;
    bool pingPong;
    bool backToIdle;
    float speed;
    LevelPath file;
};

// By fighter (Wedge, Mervin, Enemy) and action (Attack, Hurt, Death, Idle).
const ClipSetup kClips[kBattleCharacters][kBattleActions] = {
    {{"WedgeAttack", "attack", false, false, true, 2.0f, &LevelInfo::wedgeAttack},
     {"WedgeHurt", "hurt", false, true, true, 0.5f, &LevelInfo::wedgeHurt},
     {"WedgeDeath", "death", false, false, false, 1.0f, &LevelInfo::wedgeDeath},
     {"WedgeIdle", "Idle", true, false, false, 0.5f, &LevelInfo::wedgeIdle}},
    {{"MobAttack", "attack", false, false, true, 2.0f, &LevelInfo::mervinAttack},
     {"MobHurt", "hurt", false, false, true, 0.5f, &LevelInfo::mervinHurt},
     {"MobDeath", "death", false, false, false, 1.0f, &LevelInfo::mervinDeath},
     {"MobIdle", "Idle", true, false, false, 1.5f, &LevelInfo::mervinIdle}},
    {{"MobAttack", "attack", false, false, true, 1.0f, &LevelInfo::enemyAttack},
     {"MobHurt", "hurt", false, false, true, 0.5f, &LevelInfo::enemyHurt},
     {"MobDeath", "death", false, false, false, 0.5f, &LevelInfo::enemyDeath},
     {"MobIdle", "Idle", true, false, false, 0.7f, &LevelInfo::enemyIdle}},
};

// Matched character by character, so a path that differs only in case or slashes is loaded as a
// model instead.
constexpr std::string_view kDrunkardMeshPath = "Assets/Model/Characters/KZ_Drunkard.m3d";
constexpr std::string_view kPhantomMeshPath = "Assets/Model/Characters/KZ_Phantom.m3d";
constexpr const char* kDrunkardTexturePath = "Assets/Images/Textures/KZ_Drunkard_Texture.tga";

// The Phantom hovers from 1.0 below its placed height to 0.5 above it.
constexpr float kHoverAbove = 0.5f;
constexpr float kHoverBelow = 1.0f;

// LoadTexture gives the manager's own handle; GetTexture turns that into the GL name that scene
// objects take.
GLuint LoadTextureName(std::string_view path)
{
    CTextureManager& textures = CTextureManager::Instance();
    return textures.GetTexture(textures.LoadTexture(path));
}

// The registry takes ownership of the mesh, so callers keep only the index.
int RegisterMesh(std::string_view path)
{
    auto mesh = std::make_unique<CSceneMesh>();
    mesh->Load(path);
    return CSceneRegistry::Instance().AddMesh(std::move(mesh));
}

// Loads a model, places an instance of it and puts it on the model list.
CModelInstance* PlaceModel(std::string_view path, const float position[3], const float rotation[3])
{
    CSceneRegistry& registry = CSceneRegistry::Instance();
    auto model = std::make_unique<CModel>();
    model->Load(path);
    CModelInstance* instance = registry.CreateModelInstance(registry.AddModel(std::move(model)));
    instance->Transform().SetTranslation(position[0], position[1], position[2]);
    instance->Transform().RotateXDegrees(rotation[0]);
    instance->Transform().RotateYDegrees(rotation[1]);
    registry.AddToModelList(instance);
    return instance;
}

// Creates an object of the mesh placed, scaled and turned (degrees as the level data gives
// them) and puts it on the scene list.
CSceneObject* PlaceObject(int meshIndex, GLuint texture, const float position[3], const float scale[3],
                          const float rotation[3])
{
    CSceneRegistry& registry = CSceneRegistry::Instance();
    CSceneObject* object = registry.CreateSceneObject(meshIndex);
    object->SetTexture(texture);
    object->SetTranslation(position[0], position[1], position[2]);
    object->Scale(scale[0], scale[1], scale[2]);
    // Rotate takes radians, unlike the degree calls in PlaceModel, hence the conversion.
    object->Rotate(rotation[0] * kDataDegreesToRadians, rotation[1] * kDataDegreesToRadians,
                   rotation[2] * kDataDegreesToRadians);
    registry.AddToSceneList(object);
    return object;
}

} // namespace

CBattle::CBattle() = default;

CBattle::~CBattle()
{
    // Only when a thread runs: at exit the battle lock may already be gone.
    if (IsBattleThreadRunning())
        StopBattleThread();
}

// Sets either enemyObject or enemyInstance, never both, and does not null the other. It relies on
// Reset having cleared what an earlier level left there. It takes no lock, so the battle thread
// must not be stepping meanwhile.
void CBattle::Load(const LevelInfo& info)
{
    CSceneRegistry& registry = CSceneRegistry::Instance();
    const GLuint wedgeTexture = LoadTextureName(info.wedgeTexture);
    const int wedgeMeshIndex = RegisterMesh(info.wedgeMesh);
    mervinInstance = PlaceModel(info.mervinModel, info.mervinPosition, info.mervinRotation);

    // Held as a view so that the comparisons below look at the characters and not at array
    // addresses.
    const std::string_view enemyPath = info.enemyModel;
    if (enemyPath != kDrunkardMeshPath && enemyPath != kPhantomMeshPath) {
        enemyInstance = PlaceModel(enemyPath, info.enemyPosition, info.enemyRotation);
    } else {
        const int enemyIndex = RegisterMesh(enemyPath);
        const char* texturePath = enemyPath == kPhantomMeshPath ? CSceneObject::kPhantomTexturePath : kDrunkardTexturePath;
        const GLuint texture = LoadTextureName(texturePath);
        // Hover recognises the Phantom by this path on the mesh; without it the figure would stay
        // at its placed height.
        registry.Mesh(enemyIndex)->SetTexturePath(texturePath);
        enemyObject = PlaceObject(enemyIndex, texture, info.enemyPosition, info.enemyScale, info.enemyRotation);
        // An enemy placed at z 2.0 gets the limits 2.5 and 1.0 and starts by sinking. The Drunkard
        // gets limits too, but Hover leaves it alone.
        const Vec3 placed = enemyObject->Transform().Translation();
        rising = false;
        upperPosition = {placed.x, placed.y, placed.z + kHoverAbove};
        lowerPosition = {placed.x, placed.y, placed.z - kHoverBelow};
        hoverHeight = placed.z;
    }

    // Surfaces come last because SetSurfaces reads the object and instance pointers set above.
    wedgeObject = PlaceObject(wedgeMeshIndex, wedgeTexture, info.wedgePosition, info.wedgeScale, info.wedgeRotation);
    for (int i = 0; i < kBattleCharacters; ++i)
        SetSurfaces(static_cast<BattleCharacter>(i));
}

// Collects what the fighter has to skin: the one mesh of a scene object, or each group of a model.
// The surfaces point at vectors owned by the mesh or model, so those vectors must stay where they
// are while the surfaces exist; swapping their contents is fine.
void CBattle::SetSurfaces(BattleCharacter which)
{
    Fighter& fighter = Of(which);
    fighter.surfaces.clear();
    fighter.poseReady = false;
    auto add = [&fighter](const std::vector<Vec3>& bind, const std::vector<VertexInfluence>& influences,
                          std::vector<Vec3>& drawn) {
        // Vertices without influences are never written, so all three copies keep them.
        fighter.surfaces.push_back({&bind, &influences, &drawn, drawn, drawn});
    };
    CSceneObject* object = which == BattleCharacter::Wedge ? wedgeObject
                           : which == BattleCharacter::Enemy ? enemyObject
                                                             : nullptr;
    CModelInstance* instance = which == BattleCharacter::Mervin ? mervinInstance
                               : which == BattleCharacter::Enemy ? enemyInstance
                                                                 : nullptr;
    if (object && object->Mesh())
        add(object->Mesh()->Positions(), object->Mesh()->Influences(), object->Mesh()->SkinnedPositions());
    if (instance && instance->Model())
        for (ModelGroup& group : instance->Model()->Groups())
            add(group.positions, group.influences, group.skinned);
}

// The next pointers lead into the fighter's own clip array. They stay valid as long as the battle
// does, since the array is a member and a CBattle cannot be copied.
void CBattle::LoadClips(const LevelInfo& info)
{
    for (int f = 0; f < kBattleCharacters; ++f) {
        AnimationClip* clips = fighters[f].clips;
        for (int a = 0; a < kBattleActions; ++a) {
            const ClipSetup& setup = kClips[f][a];
            clips[a].animation.Load(info.*setup.file, setup.loop, setup.animationName, setup.pingPong);
            clips[a].name = setup.name;
            clips[a].next = setup.backToIdle ? &clips[static_cast<int>(BattleAction::Idle)] : nullptr;
            clips[a].speed = setup.speed;
        }
    }
}

// Both skeletons start from the same file. The bind skeleton then keeps that pose as the reference
// for skinning, while Animate gives the other a new pose in each step.
void CBattle::LoadSkeletons(const LevelInfo& info)
{
    const char* files[kBattleCharacters] = {info.wedgeSkeleton, info.mervinSkeleton, info.enemySkeleton};
    for (int f = 0; f < kBattleCharacters; ++f) {
        // Loading appends bones, so a skeleton loaded twice must start empty.
        fighters[f].bindSkeleton.Clear();
        fighters[f].animatedSkeleton.Clear();
        fighters[f].bindSkeleton.Load(files[f]);
        fighters[f].animatedSkeleton.Load(files[f]);
    }
}

// Animate also clears this flag itself, when a clip without a follower ends.
void CBattle::SetAnimating(BattleCharacter fighter, bool animating)
{
    std::lock_guard guard(stateLock);
    Of(fighter).animating = animating;
}

bool CBattle::IsAnimating(BattleCharacter fighter) const
{
    std::lock_guard guard(stateLock);
    return Of(fighter).animating;
}

// Clip and player change under one lock, so Step cannot advance the new clip at the old one's
// speed. The animating flag is not touched: after a death clip has ended, SetAnimating is needed
// too before the new clip moves. The rules call this with the battle lock held, so stateLock is
// the inner of the two locks.
void CBattle::PlayClip(BattleCharacter which, BattleAction action)
{
    std::lock_guard guard(stateLock);
    Fighter& fighter = Of(which);
    fighter.current = &fighter.clips[static_cast<int>(action)];
    fighter.player.Start(&fighter.current->animation);
}

// Also null once a clip without a follower has ended. The pointer may be used after the lock is
// released because clips live in the battle itself, though their contents change on LoadClips and
// Reset.
const AnimationClip* CBattle::CurrentClip(BattleCharacter fighter) const
{
    std::lock_guard guard(stateLock);
    return Of(fighter).current;
}

bool CBattle::HasDisplayedObject(BattleCharacter fighter) const
{
    switch (fighter) {
    case BattleCharacter::Wedge: return wedgeObject != nullptr;
    case BattleCharacter::Mervin: return mervinInstance != nullptr;
    case BattleCharacter::Enemy: return enemyObject != nullptr || enemyInstance != nullptr;
    }
    return false;
}

// Only records the new height; the object is moved in Present, because the main thread may be
// drawing it now.
void CBattle::Hover(float dt)
{
    if (!enemyObject || enemyObject->Mesh()->TexturePath() != CSceneObject::kPhantomTexturePath)
        return;
    // One unit per second, so the full range of 1.5 takes 1.5 seconds each way. A long step is cut
    // off at the limit and turns the direction, so the height never leaves the range.
    hoverHeight += rising ? dt : -dt;
    if (hoverHeight > upperPosition.z) {
        hoverHeight = upperPosition.z;
        rising = false;
    }
    if (hoverHeight < lowerPosition.z) {
        hoverHeight = lowerPosition.z;
        rising = true;
    }
    hoverMoved = true;
}

// The caller holds stateLock, which is not recursive, so nothing called from here may lock it
// again.
bool CBattle::Animate(BattleCharacter which, float dt)
{
    Fighter& fighter = Of(which);
    if (!fighter.player.Animation() || !fighter.animating || !HasDisplayedObject(which))
        return false;
    if (which == BattleCharacter::Enemy)
        Hover(dt); // real time, whatever the clip's speed
    // At speed 2.0 a step of 0.02 seconds moves the clip by 0.04.
    if (fighter.current)
        fighter.player.Advance(dt * fighter.current->speed);
    fighter.player.Update();
    if (fighter.player.IsFinished()) {
        fighter.current = fighter.current ? fighter.current->next : nullptr;
        if (fighter.current) {
            fighter.player.Start(&fighter.current->animation);
        } else {
            // The step still returns true, so the final pose is skinned and published before the
            // fighter stops.
            fighter.animating = false;
            if (which == BattleCharacter::Enemy && enemyObject)
                fadePending = true;
        }
    }
    fighter.animatedSkeleton.SetPose(fighter.player.Pose());
    return true;
}

void CBattle::Step(float dt)
{
    // Remembers the decision made under the first lock. The flags cannot be asked again later: the
    // main thread may have changed them, and an ended death clip has already cleared its own.
    bool stepped[kBattleCharacters];
    {
        std::lock_guard guard(stateLock);
        for (int f = 0; f < kBattleCharacters; ++f)
            stepped[f] = Animate(static_cast<BattleCharacter>(f), dt);
    }
    // The skeletons and the skinning buffers belong to the battle thread while it runs, so
    // the costly part needs no lock.
    for (int f = 0; f < kBattleCharacters; ++f) {
        if (!stepped[f])
            continue;
        Fighter& fighter = fighters[f];
        for (SkinSurface& surface : fighter.surfaces)
            SkinVertices(*surface.bind, *surface.influences, fighter.bindSkeleton, fighter.animatedSkeleton,
                         surface.skinning);
    }
    // Only swaps happen under this lock, so its cost does not grow with the vertex count. If
    // Present has not fetched the previous pose, that one moves back into the skinning buffer and
    // is overwritten by the next step.
    std::lock_guard guard(stateLock);
    for (int f = 0; f < kBattleCharacters; ++f) {
        if (!stepped[f])
            continue;
        for (SkinSurface& surface : fighters[f].surfaces)
            surface.skinning.swap(surface.ready);
        fighters[f].poseReady = true;
    }
}

// Say skinning holds A, ready B and drawn C. Step leaves B, A, C with the new pose in A, and
// Present then makes it B, C, A. Clearing poseReady matters: a second swap without a new step
// would bring the old pose C back on screen.
void CBattle::Present()
{
    std::lock_guard guard(stateLock);
    for (Fighter& fighter : fighters) {
        if (!fighter.poseReady)
            continue;
        for (SkinSurface& surface : fighter.surfaces)
            surface.drawn->swap(surface.ready);
        fighter.poseReady = false;
    }
    if (enemyObject && hoverMoved) {
        // x and y are read back from the object so that only its height changes.
        const Vec3 at = enemyObject->Transform().Translation();
        enemyObject->SetTranslation(at.x, at.y, hoverHeight);
    }
    hoverMoved = false;
    if (enemyObject && fadePending)
        enemyObject->StartFade();
    fadePending = false;
}

void CBattle::Reset()
{
    // Must come before the lock. A thread inside Step may be waiting for stateLock, and holding it
    // while waiting for that thread would block both. Step also uses skeletons and surfaces
    // without the lock, so they may be cleared only once it has ended.
    StopBattleThread();
    std::lock_guard guard(stateLock);
    for (Fighter& fighter : fighters) {
        fighter.bindSkeleton.Clear();
        fighter.animatedSkeleton.Clear();
        for (AnimationClip& clip : fighter.clips)
            clip.animation.Clear();
        fighter.player.Start(nullptr);
        // Drops the pointers into registry data, so neither Step nor Present can follow them after
        // the registry frees its meshes and models.
        fighter.surfaces.clear();
        fighter.poseReady = false;
    }
    wedgeObject = nullptr;
    enemyObject = nullptr;
    enemyInstance = nullptr;
    mervinInstance = nullptr;
    rising = false;
    upperPosition = {};
    lowerPosition = {};
    hoverHeight = 0.0f;
    hoverMoved = false;
    fadePending = false;
}
