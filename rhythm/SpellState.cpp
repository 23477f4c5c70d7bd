/*
 * Keeps the on/off flags of four spells and carries out their sounds and per-hit effects. Cast and
 * End switch a flag, while the hit steps change the life and morale held in CPlayerStats. Amplify
 * and defence share loopPending: the cast sets it and the first loop start afterwards uses it up.
 */
#include "rhythm/SpellState.h"

#include "media/SoundIds.h"
#include "media/SoundManager.h"
#include "rhythm/PlayerStats.h"
#include "scene/CameraDirector.h"
#include "scene/SlashOverlay.h"

CSpellState& CSpellState::Instance()
{
    static CSpellState spells;
    return spells;
}

CSpellState::CSpellState() : stats(&CPlayerStats::Instance()) { LoadSlashTexture(); }

void CSpellState::Cast(int spell)
{
    switch (spell) {
    case kSpellHealing: healing = true; break;
    case kSpellDamage: damage = true; break;
    case kSpellAmplify:
        amplify = true;
        CSoundManager::Instance().PlaySound(sound::kAttackSpellActivate);
        loopPending = true;
        break;
    case kSpellDefence:
        defence = true;
        CSoundManager::Instance().PlaySound(sound::kDefenceSpellActivate);
        loopPending = true;
        break;
    default: break;
    }
}

void CSpellState::End(int spell)
{
    switch (spell) {
    case kSpellHealing: healing = false; break;
    case kSpellDamage: damage = false; break;
    case kSpellAmplify:
        amplify = false;
        // Stopping every effect also ends the loop sound.
        CSoundManager::Instance().StopEffects();
        // Played after StopEffects, which would otherwise silence this sound too.
        CSoundManager::Instance().PlaySound(sound::kAttackSpellDeactivate);
        break;
    case kSpellDefence:
        defence = false;
        CSoundManager::Instance().StopEffects();
        CSoundManager::Instance().PlaySound(sound::kSpellDeactivate);
        break;
    default: break;
    }
}

void CSpellState::Reset()
{
    healing = damage = amplify = defence = false;
    slashOverlay = false;
    slashTimer = 0.0f;
    // Without this, a cast whose loop had not started yet could start it in the next song.
    loopPending = false;
}

void CSpellState::HealingHit()
{
    // A party at 0 life is not revived. Healing may overshoot before the clamp below: with a
    // maximum of 100, 99 becomes 101 and then 100.
    if (static_cast<float>(stats->partyLife) < stats->partyMaxLife && stats->partyLife > 0)
        stats->partyLife += 2;
    if (static_cast<float>(stats->partyLife) > stats->partyMaxLife)
        stats->partyLife = static_cast<int>(stats->partyMaxLife);
    // Unlike a plain hit this may lift morale to 101 until the next hit or miss.
    stats->morale += 1;
}

void CSpellState::DamageHit()
{
    stats->SetEnemyLife(stats->enemyLife - 1);
    CSoundManager::Instance().PlaySound(sound::kDamageHit);
    if (cameraDirector)
        cameraDirector->Shake();
}

void CSpellState::StartAmplifyLoop()
{
    // Makes repeated calls harmless: the loop sound is started once for a cast.
    if (!loopPending)
        return;
    CSoundManager::Instance().PlaySound(sound::kAttackSpellLoop);
    loopPending = false;
}

void CSpellState::StartDefenceLoop()
{
    if (!loopPending)
        return;
    CSoundManager::Instance().PlaySound(sound::kDefenceSpellLoop);
    loopPending = false;
}

// The leading :: picks the free function; without it this method would call itself.
void CSpellState::DrawSlashOverlay() const { ::DrawSlashOverlay(); }
