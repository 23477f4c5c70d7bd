#pragma once
// The quest told in three acts and a finale: each quest level is introduced by the act
// script its level name chooses; the first win of the last level plays the finale.
#include <string_view>

inline constexpr const char* kFinaleScript = "Scripts\\Finale.txt";

// The act script of a quest level ("Tavern", "Forest", "Volcano", whole name, case-sensitive),
// or null for a level without an act.
const char* ActScript(std::string_view levelName);
