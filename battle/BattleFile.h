#pragma once
// The battle file of a level: text, one item per line. Five keyword lines are recognised,
// each the whole line in upper case ("PARTYLIFE", "ENEMYLIFE" with one value line,
// "WEDGE", "MERVIN", "ENEMY" with three: interval, first and second damage number). Value
// lines hold at most three characters and are read as by atoi. Other lines are skipped.
#include "battle/BattleTypes.h"

#include <optional>
#include <string_view>

// A damage range: the two numbers as the file gives them, either may be the larger.
struct DamagePair {
    int first = 0;
    int second = 0;
};

// One fighter's battle values. The raised and lowered pairs are the normal pair moved by
// two in either direction; they are computed when the file is read.
struct FighterValues {
    int interval = 0;  // whole seconds between strikes
    DamagePair normal;
    DamagePair raised;
    DamagePair lowered;
};

// Builds a fighter record from the three value lines of a fighter keyword.
FighterValues MakeFighterValues(int interval, int first, int second);

// What one battle file sets; items the file does not give stay empty.
struct BattleFileValues {
    std::optional<int> partyLife;
    std::optional<int> enemyLife;
    std::optional<FighterValues> fighters[kBattleCharacters]; // by BattleCharacter
};

// Reads the battle file at path. False when it cannot be opened. Reading stops at the end of
// the file or at the first line that cannot be read whole (a keyword-position line longer
// than 30 characters, a value line longer than three); what was read until then is kept. A
// keyword whose value lines are cut off sets nothing. Only the first 64 KB are read.
bool ReadBattleFile(std::string_view path, BattleFileValues& values);
// The same for the file's text already in memory.
void ParseBattleFile(std::string_view text, BattleFileValues& values);
