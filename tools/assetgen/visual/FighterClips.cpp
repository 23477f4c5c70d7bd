/*
 * Writes a fighter's four posture functions as clip files, pairing each with its path, its length
 * and its playback speed, so that it lasts the wanted seconds when played at that speed.
 */
#include "visual/FighterClips.h"

void WriteFighterClips(const std::filesystem::path& dataDir, Fighter fighter, const Rig& rig, const FighterClips& clips)
{
    const FighterFiles files = FilesOf(fighter);
    const ClipSpeeds speed = SpeedsOf(fighter);
    WriteClip(dataDir / files.idle, rig, clips.idle, clips.idleSeconds, speed.idle, true);
    WriteClip(dataDir / files.attack, rig, clips.attack, clips.attackSeconds, speed.attack, false);
    WriteClip(dataDir / files.hurt, rig, clips.hurt, clips.hurtSeconds, speed.hurt, false);
    WriteClip(dataDir / files.death, rig, clips.death, clips.deathSeconds, speed.death, false);
}
