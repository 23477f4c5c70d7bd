// Battle file text: values are at most three characters, so every number read lies within
// -99..999 and the derived pairs within two of it.
#include "battle/BattleFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {
bool InRange(int value, int slack) { return value >= -99 - slack && value <= 999 + slack; }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BattleFileValues values;
    ParseBattleFile(std::string_view(reinterpret_cast<const char*>(data), size), values);
    for (const std::optional<int>& life : {values.partyLife, values.enemyLife})
        if (life && !InRange(*life, 0))
            __builtin_trap();
    for (const std::optional<FighterValues>& fighter : values.fighters)
        if (fighter && (!InRange(fighter->interval, 0) || !InRange(fighter->normal.first, 0) ||
                        !InRange(fighter->raised.second, 2) || !InRange(fighter->lowered.first, 2)))
            __builtin_trap();
    return 0;
}
