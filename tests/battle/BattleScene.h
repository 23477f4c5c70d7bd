#pragma once
// A battle loaded from the fixture files as the level loader leaves it (every fighter
// animating and idle), with access to what the scene registry draws. Header only, shared by
// the battle tests and the battle benchmark.
#include "BattleFixtures.h"
#include "battle/Battle.h"
#include "scene/Model.h"
#include "scene/ModelInstance.h"
#include "scene/SceneMesh.h"
#include "scene/SceneObject.h"
#include "scene/SceneRegistry.h"

#include <string>

namespace battletest {

using BC = BattleCharacter;
using BA = BattleAction;

class BattleScene {
public:
    explicit BattleScene(const BattleFiles& files = {}) : info(WriteBattle(files))
    {
        battle.Load(info);
        battle.LoadClips(info);
        battle.LoadSkeletons(info);
        for (BC fighter : {BC::Wedge, BC::Mervin, BC::Enemy}) {
            battle.SetAnimating(fighter, true);
            battle.PlayClip(fighter, BA::Idle);
        }
    }
    ~BattleScene()
    {
        battle.Reset();
        CSceneRegistry::Instance().ClearScene();
        CSceneRegistry::Instance().ClearModels();
    }

    void Step(float dt, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            battle.Step(dt);
        battle.Present();
    }

    // The first vertex as the registry draws it, relative to where the file puts it (0, 0, 0).
    Vec3 Drawn(BC fighter) const
    {
        CSceneRegistry& registry = CSceneRegistry::Instance();
        if (fighter == BC::Wedge)
            return registry.SceneList().back()->Mesh()->SkinnedPositions()[0];
        if (fighter == BC::Enemy && EnemyObject())
            return EnemyObject()->Mesh()->SkinnedPositions()[0];
        const size_t instance = fighter == BC::Mervin ? 0 : 1;
        return registry.ModelList().at(instance)->Model()->Groups()[0].skinned[0];
    }

    CSceneObject* EnemyObject() const
    {
        const auto& list = CSceneRegistry::Instance().SceneList();
        return list.size() == 2 ? list.front() : nullptr;
    }

    std::string Clip(BC fighter) const
    {
        const AnimationClip* clip = battle.CurrentClip(fighter);
        return clip ? clip->name : "none";
    }

    LevelInfo info;
    CBattle battle;
};

} // namespace battletest
