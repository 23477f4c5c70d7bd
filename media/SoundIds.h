/*
 * Gives each sound effect a fixed number and ties it to a file and a looping flag. The number does
 * double duty in the sound manager: it indexes the slot that holds the clip and names the channel
 * the clip plays on, so two effects sharing a number would cut each other off. A quest level's
 * name is turned into one of the same numbers by AmbienceOfLevel.
 */
#pragma once
// The sound effect numbers of CSoundManager and the files loaded into them at start-up.
// Slots 3 to 5 are never loaded or played; slot 2 holds the calibration pages' click, which
// they load themselves.
#include <string_view>

namespace sound {

// Unscoped with int underneath, so a value passes straight into CreateSound and PlaySound, which
// take plain ints and check the range. The values are written out, so dropping an entry does not
// shift those after it.
enum SoundId : int {
    kMenuSelect = 0,
    kMenuBegin = 1,
    kCalibrationClick = 2,
    kMissedNote1 = 6,
    kMissedNote2 = 7,
    kMissedNote3 = 8,
    kMissedNote4 = 9,
    kMissedNote5 = 10,
    kCheer = 11,
    kBoo = 12,
    kManaFull = 13,
    kWedgeHurt = 14,
    kWedgeDeath = 15,
    kDrunkHurt = 16,
    kDrunkDeath = 17,
    kPhantomHurt = 18,
    kPhantomDeath = 19,
    kDragonHurt = 20,
    kDragonDeath = 21,
    kMervinHurt = 22,
    kMervinDeath = 23,
    kTavernAmbience = 24,
    kVolcanoAmbience = 25,
    kForestAmbience = 26,
    kDefenceSpellActivate = 27,
    kDefenceSpellLoop = 28,
    kSpellDeactivate = 29,
    kAttackSpellActivate = 30,
    kAttackSpellLoop = 31,
    kAttackSpellDeactivate = 32,
    kAct1Narration = 33,
    kAct2Narration = 34,
    kAct3Narration = 35,
    kFinaleNarration = 36,
    kDamageHit = 37,
};

// One more than the highest number, 37. It sizes the manager's slot array and is the channel count
// the audio device is opened with, and ids from here up are ignored, so it must grow with a number
// added at the end.
constexpr int kSlotCount = 38;

inline constexpr const char* kCalibrationClickFile = "Assets/Sounds/SoundFX/calibration_click.wav";

// A row names its slot by id and not by its place in the table: the third row, kMissedNote1,
// belongs to slot 6.
struct EffectFile {
    SoundId id;
    const char* path;
    // Set for the three ambiences and the two spell loops; the spells' activate and deactivate
    // sounds play once.
    bool looping;
};

// The thirty-four effects, in the order start-up loads them.
inline constexpr EffectFile kEffectFiles[] = {
    {kMenuSelect, "Assets\\Sounds\\SoundFX\\menu_select.mp3", false},
    {kMenuBegin, "Assets\\Sounds\\SoundFX\\menu_begin.wav", false},
    {kMissedNote1, "Assets\\Sounds\\SoundFX\\missednote1.wav", false},
    {kMissedNote2, "Assets\\Sounds\\SoundFX\\missednote2.wav", false},
    {kMissedNote3, "Assets\\Sounds\\SoundFX\\missednote3.wav", false},
    {kMissedNote4, "Assets\\Sounds\\SoundFX\\missednote4.wav", false},
    {kMissedNote5, "Assets\\Sounds\\SoundFX\\missednote5.wav", false},
    {kCheer, "Assets\\Sounds\\SoundFX\\yay.wav", false},
    {kBoo, "Assets\\Sounds\\SoundFX\\boo.wav", false},
    {kManaFull, "Assets\\Sounds\\SoundFX\\mana_full.wav", false},
    {kWedgeHurt, "Assets\\Sounds\\SoundFX\\wedge_hurt.wav", false},
    {kWedgeDeath, "Assets\\Sounds\\SoundFX\\wedge_death.wav", false},
    {kDrunkHurt, "Assets\\Sounds\\SoundFX\\drunk_hurt.wav", false},
    {kDrunkDeath, "Assets\\Sounds\\SoundFX\\drunk_death.wav", false},
    {kPhantomHurt, "Assets\\Sounds\\SoundFX\\phantom_hurt.wav", false},
    {kPhantomDeath, "Assets\\Sounds\\SoundFX\\phantom_death.wav", false},
    {kDragonHurt, "Assets\\Sounds\\SoundFX\\dragon_hurt.wav", false},
    {kDragonDeath, "Assets\\Sounds\\SoundFX\\dragon_death.wav", false},
    {kMervinHurt, "Assets\\Sounds\\SoundFX\\mervin_hurt.wav", false},
    {kMervinDeath, "Assets\\Sounds\\SoundFX\\mervin_death.wav", false},
    {kTavernAmbience, "Assets\\Sounds\\SoundFX\\tavern_entry.wav", true},
    {kVolcanoAmbience, "Assets\\Sounds\\SoundFX\\volcano_entry.wav", true},
    {kForestAmbience, "Assets\\Sounds\\SoundFX\\forest_entry.wav", true},
    {kDefenceSpellActivate, "Assets\\Sounds\\SoundFX\\DefSpellActivate.wav", false},
    {kDefenceSpellLoop, "Assets\\Sounds\\SoundFX\\DefenseLoop.wav", true},
    {kSpellDeactivate, "Assets\\Sounds\\SoundFX\\SpellDeactivate.wav", false},
    {kAttackSpellActivate, "Assets\\Sounds\\SoundFX\\AttackSpellActivate.wav", false},
    {kAttackSpellLoop, "Assets\\Sounds\\SoundFX\\AttackSpellLoop.wav", true},
    {kAttackSpellDeactivate, "Assets\\Sounds\\SoundFX\\AttackSpellDeactivate.wav", false},
    {kAct1Narration, "Assets\\Sounds\\SoundFX\\BardwynAct1.wav", false},
    {kAct2Narration, "Assets\\Sounds\\SoundFX\\BardwynAct2.wav", false},
    {kAct3Narration, "Assets\\Sounds\\SoundFX\\BardwynAct3.wav", false},
    {kFinaleNarration, "Assets\\Sounds\\SoundFX\\BardwynFinale.wav", false},
    {kDamageHit, "Assets\\Sounds\\SoundFX\\damagehit.wav", false},
};

// The looping ambience that a quest level ("Tavern", "Forest", "Volcano") starts with; -1 for
// any other name.
inline int AmbienceOfLevel(std::string_view levelName)
{
    // The comparison is exact, capitals included, so "tavern" yields -1.
    if (levelName == "Tavern")
        return kTavernAmbience;
    if (levelName == "Forest")
        return kForestAmbience;
    if (levelName == "Volcano")
        return kVolcanoAmbience;
    // Outside the slot range, so PlaySound and PrepareSound return at once when given it.
    return -1;
}

} // namespace sound
