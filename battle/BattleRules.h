#pragma once
// The battle beside the song: Wedge, Mervin and the level's enemy strike on their own
// intervals, and the player's morale chooses how hard each side hits. The lives are kept in
// the player's figures (CPlayerStats). Main thread only; clip switches are made under the
// battle lock, sounds outside it.
#include "battle/BattleEffects.h"
#include "battle/BattleFile.h"
#include "battle/BattleTypes.h"

#include <string_view>

class CBattle;
class CPlayerStats;

class CBattleRules {
public:
    // The process-wide battle rules.
    static CBattleRules& Instance();

    // The battle scene whose fighters the rules switch between clips.
    void AttachBattle(CBattle* battle);
    // Replaces where clip switches and sounds go (tests); null restores the battle scene and
    // the sound manager.
    void SetEffects(CBattleEffects* effects);

    // Reads the battle file and arms the battle; the enemy kind follows the level name
    // ("Tavern", "Forest", "Volcano"; any other name keeps the kind it had). False, and
    // nothing changed, when the file cannot be opened.
    bool Load(std::string_view battleFilePath, std::string_view levelName);
    // Load with the level's battle file: "Tavern" Level1, "Forest" Level2, "Volcano" Level3
    // (exact names). Any other level loads nothing and leaves the battle as it is.
    bool LoadForLevel(std::string_view levelName);
    // One frame of the battle: timers, strikes of the enemy, Mervin and Wedge in that order,
    // then the deaths (the party's first).
    void Update(float dt);
    bool IsActive() const { return active; }
    void PartyDies();
    void EnemyDies();
    // Disarms the battle; the fighter values and who is alive stay until the next Load.
    void Reset();

    EnemyKind GetEnemyKind() const { return enemyKind; }
    const FighterValues& GetFighter(BattleCharacter fighter) const { return fighters[static_cast<int>(fighter)]; }
    bool IsPartyAlive() const { return partyAlive; }
    bool IsEnemyAlive() const { return enemyAlive; }

private:
    // Damage of one strike from a pair and a draw of the generator.
    static int Damage(const DamagePair& pair, int draw);
    void EnemyStrikes();
    void PartyMemberStrikes(BattleCharacter member);
    bool BothSidesAlive() const { return partyAlive && enemyAlive; }
    void SwitchClips(BattleCharacter first, BattleAction firstAction, BattleCharacter second,
                     BattleAction secondAction);

    FighterValues fighters[kBattleCharacters];  // by BattleCharacter
    bool active = false;
    bool partyAlive = false;
    bool enemyAlive = false;
    float timers[kBattleCharacters] = {};       // seconds since each fighter's last strike
    EnemyKind enemyKind = EnemyKind::None;
    CPlayerStats* stats = nullptr;

    CSceneBattleEffects sceneEffects;
    CBattleEffects* effects = &sceneEffects;
};
