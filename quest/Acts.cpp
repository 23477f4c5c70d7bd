/*
 * Finds a level's script by exact name in a constant table; the returned literal stays valid for
 * the whole run.
 */
#include "quest/Acts.h"

namespace {

struct Act {
    std::string_view levelName;
    const char* script;
};

constexpr Act kActs[] = {
    {"Tavern", "Scripts\\Act1.txt"},
    {"Forest", "Scripts\\Act2.txt"},
    {"Volcano", "Scripts\\Act3.txt"},
};

} // namespace

const char* ActScript(std::string_view levelName)
{
    for (const Act& act : kActs)
        if (act.levelName == levelName)
            return act.script;
    return nullptr;
}
