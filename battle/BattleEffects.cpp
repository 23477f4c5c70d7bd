/*
 * Passes clip switches to the attached battle and sounds straight to the sound manager.
 */
#include "battle/BattleEffects.h"

#include "battle/Battle.h"
#include "media/SoundManager.h"

void CSceneBattleEffects::PlayClip(BattleCharacter fighter, BattleAction action)
{
    if (battle)
        battle->PlayClip(fighter, action);
}

void CSceneBattleEffects::PlaySound(int soundId) { CSoundManager::Instance().PlaySound(soundId); }
