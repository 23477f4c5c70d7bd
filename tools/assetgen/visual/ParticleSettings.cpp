// The particle settings (.kzp): 23 little-endian values per effect. Positions are in the
// emitters' own units (about 24 pixels each where the game draws them), velocities grow by
// the acceleration on every update; sizes are the quads' half-size factors (1 is about 29
// pixels across), interpolated in whole steps.
#include "Generator.h"
#include "common/BinaryWriter.h"

#include <string>

namespace {
struct Effect {
    const char* name;
    int pool, spawnYRange, spawnYOffset, spawnXOffset, spawnXRange;
    int start[4], end[4];
    int minLife, maxLife;
    float spreadX, spreadY, accelX, accelY;
    float startHalfHeight, startHalfWidth, endHalfHeight, endHalfWidth;
};

const Effect kEffects[] = {
    // Green motes rising either side of the board while the party is healed.
    {"healing", 50, 2, -2, -3, 3, {80, 255, 120, 220}, {210, 255, 210, 0}, 800, 1600, 100, 100, 0, 0.12f, 1, 1, 0, 0},
    // Flames raining on the enemy while the party's damage is amplified.
    {"ampdamage", 60, 2, -2, -10, 10, {255, 190, 70, 255}, {255, 60, 20, 0}, 1500, 2500, 100, 100, 0, -0.4f, 2, 2, 1, 1},
    // Shields drifting down over the battle while the party is defended.
    {"defense", 30, 2, -2, -3, 3, {160, 210, 255, 230}, {80, 120, 255, 0}, 1000, 2000, 100, 100, 0, -0.1f, 2, 2, 1, 1},
    // Sparks along both edges of the board while any spell runs.
    {"spellRight", 20, 1, -1, -1, 1, {210, 150, 255, 255}, {120, 60, 255, 0}, 300, 700, 100, 100, 0, 0.1f, 1, 1, 0, 0},
    {"spellLeft", 20, 1, -1, -1, 1, {210, 150, 255, 255}, {120, 60, 255, 0}, 300, 700, 100, 100, 0, 0.1f, 1, 1, 0, 0},
    // Notes rising from a held fret.
    {"hold", 12, 1, -1, -2, 2, {255, 240, 180, 255}, {255, 200, 80, 0}, 500, 900, 60, 100, 0, 0.25f, 2, 2, 1, 1},
    // Bursts over a hit fret: red sparks during the damage spell, green during healing.
    {"damageNote", 30, 2, -2, -3, 3, {255, 90, 50, 255}, {255, 210, 90, 0}, 300, 600, 100, 100, 0, 0.15f, 2, 2, 1, 1},
    {"healingNote", 30, 2, -2, -3, 3, {120, 255, 150, 255}, {255, 255, 255, 0}, 400, 800, 100, 100, 0, 0.2f, 2, 2, 1, 1},
};

void WriteParticleSettings(const AssetContext& context)
{
    for (const Effect& e : kEffects) {
        BinaryWriter out;
        for (int value : {e.pool, e.spawnYRange, e.spawnYOffset, e.spawnXOffset, e.spawnXRange})
            out.I32(value);
        for (int value : e.start)
            out.I32(value);
        for (int value : e.end)
            out.I32(value);
        out.I32(e.minLife);
        out.I32(e.maxLife);
        for (float value : {e.spreadX, e.spreadY, e.accelX, e.accelY, e.startHalfHeight, e.startHalfWidth, e.endHalfHeight, e.endHalfWidth})
            out.F32(value);
        out.Save(context.dataDir / (std::string("Assets/Particle Effects/") + e.name + ".kzp"));
    }
}

const AssetGenerator kParticleSettings("visual.particles", &WriteParticleSettings);
} // namespace
