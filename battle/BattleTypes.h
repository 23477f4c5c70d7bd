#pragma once
// The names the battle rules and the battle scene share.

// The three fighters, in the order the battle scene steps them.
enum class BattleCharacter { Wedge = 0, Mervin = 1, Enemy = 2 };
constexpr int kBattleCharacters = 3;

// The four clips of every fighter.
enum class BattleAction { Attack = 0, Hurt = 1, Death = 2, Idle = 3 };
constexpr int kBattleActions = 4;

// The level's enemy; it chooses the enemy's hurt and death sounds.
enum class EnemyKind { None, Drunkard, Phantom, Dragon };
