/*
 * Runs the fight on timers: Load takes lives, intervals and damage from a battle file, and Update
 * lets each fighter strike when its interval has passed. Strikes change the lives in CPlayerStats,
 * with morale choosing the damage pair, and Update then looks for deaths. Clips and sounds go out
 * through the effects pointer, clips under the battle lock and sounds outside it. Until a Load has
 * succeeded, Update does nothing.
 */
#include "battle/BattleRules.h"

#include "app/CriticalSection.h"
#include "media/SoundIds.h"
#include "rhythm/PlayerStats.h"

#include <cstdlib>

namespace {

constexpr int kLowMorale = 22;   // at or below: the enemy hits harder, the party softer
constexpr int kHighMorale = 75;  // at or above: the party hits harder, the enemy softer

// Returns -1 for no enemy; callers play a sound only from 0 up.
int EnemyHurtSound(EnemyKind kind)
{
    switch (kind) {
    case EnemyKind::Drunkard: return sound::kDrunkHurt;
    case EnemyKind::Phantom: return sound::kPhantomHurt;
    case EnemyKind::Dragon: return sound::kDragonHurt;
    case EnemyKind::None: break;
    }
    return -1;
}

int EnemyDeathSound(EnemyKind kind)
{
    switch (kind) {
    case EnemyKind::Drunkard: return sound::kDrunkDeath;
    case EnemyKind::Phantom: return sound::kPhantomDeath;
    case EnemyKind::Dragon: return sound::kDragonDeath;
    case EnemyKind::None: break;
    }
    return -1;
}

// The three battle levels: name, battle file and enemy.
struct BattleLevel {
    std::string_view name;
    const char* battleFile;
    EnemyKind enemy;
};
// Level names must match exactly, including case.
constexpr BattleLevel kBattleLevels[] = {
    {"Tavern", "Scripts\\Level1.bwsf", EnemyKind::Drunkard},
    {"Forest", "Scripts\\Level2.bwsf", EnemyKind::Phantom},
    {"Volcano", "Scripts\\Level3.bwsf", EnemyKind::Dragon},
};

const BattleLevel* FindBattleLevel(std::string_view levelName)
{
    for (const BattleLevel& level : kBattleLevels)
        if (level.name == levelName)
            return &level;
    return nullptr;
}

} // namespace

CBattleRules& CBattleRules::Instance()
{
    static CBattleRules rules;
    return rules;
}

void CBattleRules::AttachBattle(CBattle* battle) { sceneEffects.SetBattle(battle); }

// Null goes back to the scene effects. Only the pointer is kept, so a replacement must outlive its
// use here.
void CBattleRules::SetEffects(CBattleEffects* replacement)
{
    effects = replacement ? replacement : &sceneEffects;
}

// A file that cannot be opened changes nothing. Otherwise, items the file leaves out keep their
// earlier values, and so does the enemy kind when the level name is not in the table.
bool CBattleRules::Load(std::string_view battleFilePath, std::string_view levelName)
{
    BattleFileValues values;
    if (!ReadBattleFile(battleFilePath, values))
        return false;
    stats = &CPlayerStats::Instance();
    if (values.partyLife) {
        stats->partyLife = *values.partyLife;
        stats->SetPartyMaxLife(*values.partyLife);
    }
    if (values.enemyLife) {
        stats->SetEnemyLife(*values.enemyLife);
        stats->SetEnemyMaxLife(*values.enemyLife);
    }
    for (int i = 0; i < kBattleCharacters; ++i)
        if (values.fighters[i])
            fighters[i] = *values.fighters[i];
    for (float& timer : timers)
        timer = 0.0f;
    active = true;
    partyAlive = true;
    enemyAlive = true;
    if (const BattleLevel* level = FindBattleLevel(levelName))
        enemyKind = level->enemy;
    return true;
}

// An unknown level name returns false before any file is opened.
bool CBattleRules::LoadForLevel(std::string_view levelName)
{
    const BattleLevel* level = FindBattleLevel(levelName);
    return level && Load(level->battleFile, levelName);
}

// For the numbers 6 and 10 the spread is -4. The remainder takes its sign from draw, which
// std::rand keeps at zero or above, so it is 0 to 3 and the damage 6 to 9. The test for zero
// avoids a division by zero.
int CBattleRules::Damage(const DamagePair& pair, int draw)
{
    // Equal numbers have no spread: the damage is that number.
    const int spread = pair.first - pair.second;
    return spread == 0 ? pair.first : pair.first + draw % spread;
}

// Both switches happen in one hold of the battle lock. The guard ends on return, so callers can
// play sounds afterwards without it.
void CBattleRules::SwitchClips(BattleCharacter first, BattleAction firstAction, BattleCharacter second,
                               BattleAction secondAction)
{
    CLockGuard guard(BattleLock());
    effects->PlayClip(first, firstAction);
    effects->PlayClip(second, secondAction);
}

// An odd draw hits Wedge, an even one Mervin. That decides only clip and sound, because both share
// partyLife. The damage uses a second draw, so it is not tied to who was hit.
void CBattleRules::EnemyStrikes()
{
    const int draw = std::rand();
    const bool wedgeHit = draw % 2 != 0;
    SwitchClips(BattleCharacter::Enemy, BattleAction::Attack,
                wedgeHit ? BattleCharacter::Wedge : BattleCharacter::Mervin, BattleAction::Hurt);
    // The hurt sounds are crossed: Wedge's hurt clip goes with Mervin's cry and back.
    effects->PlaySound(wedgeHit ? sound::kMervinHurt : sound::kWedgeHurt);
    const FighterValues& enemy = fighters[static_cast<int>(BattleCharacter::Enemy)];
    // Morale 20 takes the raised pair, 50 the normal and 80 the lowered one; PartyMemberStrikes
    // chooses the other way round.
    const DamagePair& pair = stats->morale <= kLowMorale  ? enemy.raised
                             : stats->morale >= kHighMorale ? enemy.lowered
                                                            : enemy.normal;
    stats->partyLife -= Damage(pair, std::rand());
}

void CBattleRules::PartyMemberStrikes(BattleCharacter member)
{
    SwitchClips(member, BattleAction::Attack, BattleCharacter::Enemy, BattleAction::Hurt);
    if (const int hurt = EnemyHurtSound(enemyKind); hurt >= 0)
        effects->PlaySound(hurt);
    const FighterValues& fighter = fighters[static_cast<int>(member)];
    const DamagePair& pair = stats->morale >= kHighMorale ? fighter.raised
                             : stats->morale <= kLowMorale ? fighter.lowered
                                                           : fighter.normal;
    stats->SetEnemyLife(stats->enemyLife - Damage(pair, std::rand()));
}

void CBattleRules::Update(float dt)
{
    if (!stats)
        return;
    for (float& timer : timers)
        timer += dt;
    // Strike order: the enemy, Mervin, Wedge; deaths are only looked at after all strikes.
    for (BattleCharacter striker : {BattleCharacter::Enemy, BattleCharacter::Mervin, BattleCharacter::Wedge}) {
        float& timer = timers[static_cast<int>(striker)];
        // The time must exceed the interval: at 3 seconds, a timer of exactly 3.0 still waits.
        if (timer <= static_cast<float>(fighters[static_cast<int>(striker)].interval) || !BothSidesAlive())
            continue;
        if (striker == BattleCharacter::Enemy)
            EnemyStrikes();
        else
            PartyMemberStrikes(striker);
        // Starts from zero, dropping any excess, so even a very long dt gives a fighter one strike
        // per call.
        timer = 0.0f;
    }
    // The life stays at or below zero afterwards, so the alive flag is what makes each death play
    // once. Both sides can die in the same call.
    if (stats->partyLife <= 0 && partyAlive)
        PartyDies();
    if (stats->enemyLife <= 0 && enemyAlive)
        EnemyDies();
}

void CBattleRules::PartyDies()
{
    partyAlive = false;
    SwitchClips(BattleCharacter::Wedge, BattleAction::Death, BattleCharacter::Mervin, BattleAction::Death);
    effects->PlaySound(sound::kMervinDeath);
    effects->PlaySound(sound::kWedgeDeath);
}

void CBattleRules::EnemyDies()
{
    enemyAlive = false;
    // The sound comes first because the guard below holds the battle lock until the function
    // returns.
    if (const int death = EnemyDeathSound(enemyKind); death >= 0)
        effects->PlaySound(death);
    CLockGuard guard(BattleLock());
    effects->PlayClip(BattleCharacter::Enemy, BattleAction::Death);
}

void CBattleRules::Reset()
{
    active = false;
    for (float& timer : timers)
        timer = 0.0f;
    // With no kind set, enemy hurt and death sounds stay silent until a Load names a known level.
    enemyKind = EnemyKind::None;
}
