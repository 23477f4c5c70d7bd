#pragma once
// What the battle rules set off: clip switches of the battle scene and sound effects. The
// game's effects go to its battle scene and the sound manager; tests record them instead.
#include "battle/BattleTypes.h"

class CBattle;

class CBattleEffects {
public:
    virtual ~CBattleEffects() = default;
    // Called with the battle lock held.
    virtual void PlayClip(BattleCharacter fighter, BattleAction action) = 0;
    // Called without the battle lock.
    virtual void PlaySound(int soundId) = 0;
};

// Switches the clips of one battle scene (none: clip switches are dropped) and plays the
// sounds through the sound manager.
class CSceneBattleEffects final : public CBattleEffects {
public:
    void SetBattle(CBattle* target) { battle = target; }
    void PlayClip(BattleCharacter fighter, BattleAction action) override;
    void PlaySound(int soundId) override;

private:
    CBattle* battle = nullptr;
};
