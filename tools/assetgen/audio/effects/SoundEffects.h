#pragma once
// The game's sound effects: each file of Assets/Sounds/SoundFX with the function that
// synthesises it. Effects that the game loops (ambiences, spell loops) loop seamlessly.
#include "audio/AudioFile.h"

#include <string>
#include <vector>

namespace audio {

struct SoundEffect {
    std::string path; // relative to the data folder
    AudioClip (*make)();
};

// Every effect, in the families below.
std::vector<SoundEffect> AllSoundEffects();

std::vector<SoundEffect> InterfaceSounds(); // menu, misses, mana chime, damage hit
std::vector<SoundEffect> CrowdSounds();     // cheer and boo
std::vector<SoundEffect> FighterSounds();   // hurt and death of the five fighters
std::vector<SoundEffect> AmbienceSounds();  // the three level ambiences
std::vector<SoundEffect> SpellSounds();     // spell activation, loops and deactivation

// Helpers shared by the families.

// A stereo scene that sounds are placed into, each at a time, a pan (-1 left .. 1 right) and
// a gain.
struct StereoMix {
    Samples left, right;
    explicit StereoMix(float seconds) : left(ToSamples(seconds)), right(ToSamples(seconds)) {}
    void Add(const Samples& sound, float start, float pan, float gain);
};

AudioClip MonoClip(Samples samples, float peak);
AudioClip StereoClip(Samples left, Samples right, float peak);
// Clip for a looping effect: the ends are crossfaded so it repeats without a seam.
AudioClip LoopClip(Samples left, Samples right, float overlapSeconds, float peak);

} // namespace audio
