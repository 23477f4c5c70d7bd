#pragma once
// The visible battle: Wedge, Mervin and the level's enemy as skinned, animated figures in the
// level's scene. The scene registry owns and draws their meshes and models; this class loads
// them, switches their clips and, on the battle thread, advances the clips, poses the
// skeletons and skins the vertices.
//
// Threads: Step runs on the battle thread, everything else on the main thread. Step skins
// into buffers of its own and publishes a finished pose under a short lock; Present (main
// thread, once per frame before the scene is drawn) swaps the newest poses into the meshes
// and models and applies the Phantom's hover and fade. So the main thread draws without any
// lock, never waits for more than a few matrix copies, and the battle thread never takes the
// battle lock (the main thread may hold it while Reset waits for the thread).
#include "battle/AnimationClip.h"
#include "battle/BattleTypes.h"
#include "scene/AnimationPlayer.h"
#include "scene/Skeleton.h"
#include "scene/Vec3.h"

#include <mutex>
#include <vector>

class CModelInstance;
class CSceneObject;
struct LevelInfo;
struct VertexInfluence;

class CBattle {
public:
    CBattle();
    // Stops a running battle thread (there is at most one, and it steps the one battle).
    virtual ~CBattle();
    CBattle(const CBattle&) = delete;
    CBattle& operator=(const CBattle&) = delete;

    // The fighters' meshes, models, textures and placements, registered with the scene
    // registry. An enemy model path that is exactly the Drunkard's or the Phantom's is a
    // scene mesh; any other is a model.
    void Load(const LevelInfo& info);
    // The twelve clips.
    void LoadClips(const LevelInfo& info);
    // Each fighter's skeleton file, into its bind and its animated skeleton.
    void LoadSkeletons(const LevelInfo& info);
    // The battle thread steps a fighter only while it is animating.
    void SetAnimating(BattleCharacter fighter, bool animating);
    bool IsAnimating(BattleCharacter fighter) const;

    // Switches the fighter to one of its clips, restarting it when it is already current.
    // Attack and hurt fall back to idle when they end; death holds its last pose.
    void PlayClip(BattleCharacter fighter, BattleAction action);
    // The fighter's current clip (none before the first PlayClip).
    const AnimationClip* CurrentClip(BattleCharacter fighter) const;

    // Battle thread: advances every animating fighter by dt seconds, times its clip's speed.
    void Step(float dt);
    // Main thread: makes the newest skinned poses, the hover and the fade visible.
    void Present();

    // Stops the battle thread, then forgets the fighters' objects (the registry still owns
    // them), clears skeletons and clips and stops the players. Safe with no thread running.
    void Reset();

private:
    // One mesh or model group that a fighter skins: the bind positions and influences read
    // from the file, the positions the registry draws, and two buffers of the same size.
    struct SkinSurface {
        const std::vector<Vec3>* bind = nullptr;
        const std::vector<VertexInfluence>* influences = nullptr;
        std::vector<Vec3>* drawn = nullptr;
        std::vector<Vec3> skinning; // battle thread only
        std::vector<Vec3> ready;    // newest finished pose, under the lock
    };

    struct Fighter {
        CSkeleton bindSkeleton;
        CSkeleton animatedSkeleton;
        AnimationClip clips[kBattleActions];
        CAnimationPlayer player;
        bool animating = false;
        AnimationClip* current = nullptr;
        std::vector<SkinSurface> surfaces;
        bool poseReady = false; // the ready buffers hold a pose Present has not shown
    };

    Fighter& Of(BattleCharacter fighter) { return fighters[static_cast<int>(fighter)]; }
    const Fighter& Of(BattleCharacter fighter) const { return fighters[static_cast<int>(fighter)]; }
    bool HasDisplayedObject(BattleCharacter fighter) const;
    void SetSurfaces(BattleCharacter fighter);
    // Under the lock: hover, clip time, hand-over and pose. False when the fighter is not
    // stepped.
    bool Animate(BattleCharacter fighter, float dt);
    void Hover(float dt);

    CSceneObject* wedgeObject = nullptr;
    CSceneObject* enemyObject = nullptr;
    CModelInstance* enemyInstance = nullptr;
    CModelInstance* mervinInstance = nullptr;

    Fighter fighters[kBattleCharacters];

    // The Phantom's hover between its lower and upper height.
    bool rising = false;
    Vec3 upperPosition;
    Vec3 lowerPosition;
    float hoverHeight = 0.0f;  // the enemy's z as the battle thread moved it
    bool hoverMoved = false;   // hoverHeight not yet applied by Present
    bool fadePending = false;  // the Phantom's death has ended; Present starts its fade

    // Guards what Step shares with the main thread: players, current clips, animating flags,
    // ready buffers and the pending hover and fade.
    mutable std::mutex stateLock;
};
