#pragma once
// A fighter's four clips, written where FilesOf names them and spaced for the speeds SpeedsOf
// gives: the idle loops, the attack, the hurt and the death play once.
#include "visual/Fighters.h"
#include "visual/Rig.h"

#include <filesystem>
#include <functional>

struct FighterClips {
    std::function<Posture(float phase)> idle, attack, hurt, death;
    float idleSeconds, attackSeconds, hurtSeconds, deathSeconds; // playing time of each
};

void WriteFighterClips(const std::filesystem::path& dataDir, Fighter fighter, const Rig& rig, const FighterClips& clips);
