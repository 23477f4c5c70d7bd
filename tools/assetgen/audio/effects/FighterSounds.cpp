// Hurt and death cries of the five fighters: Wedge the warrior, Mervin the old wizard, the
// Drunkard of the tavern, the Phantom of the forest and the Dragon of the volcano.
#include "audio/effects/SoundEffects.h"
#include "audio/effects/Voice.h"

#include <cmath>

namespace audio {
namespace {

// One cry: pitch and vowel glide from start to end while the voice swells and fades.
struct Cry {
    float seconds;
    float pitchFrom, pitchTo;
    Vowel from, to;
    float breath, growl;
    float vibratoHz = 0.0f, vibratoDepth = 0.0f;
    float formantScale = 1.0f; // below 1 for a bigger throat
};

Samples Speak(const Cry& cry, Random& random)
{
    return SpeakVoice(cry.seconds, [cry](float t) {
        const float a = t / cry.seconds;
        VoiceFrame frame;
        const float vibrato = 1.0f + cry.vibratoDepth * std::sin(2.0f * kPi * cry.vibratoHz * t);
        frame.pitch = (cry.pitchFrom + (cry.pitchTo - cry.pitchFrom) * a) * vibrato;
        const Vowel v = Blend(cry.from, cry.to, a);
        frame.vowel = {v.f1 * cry.formantScale, v.f2 * cry.formantScale, v.f3 * cry.formantScale};
        frame.amplitude = Attack(t, 0.025f) * std::pow(1.0f - a, 0.7f);
        frame.breath = cry.breath;
        frame.growl = cry.growl;
        return frame;
    }, random);
}

AudioClip Voiced(const Cry& cry, unsigned seed, float peak = 0.8f)
{
    Random random(seed);
    return MonoClip(Speak(cry, random), peak);
}

// A body hitting the floor, appended to a death.
void AddThud(Samples& out, float at, Random& random)
{
    const int offset = ToSamples(at);
    Lowpass dull(300.0f);
    for (int n = 0; offset + n < static_cast<int>(out.size()); ++n) {
        const float t = static_cast<float>(n) / kSampleRate;
        out[offset + n] += (std::sin(2.0f * kPi * 60.0f * t) + dull.Process(random.Bipolar())) * Decay(t, 0.08f) * Attack(t, 0.004f) * 0.5f;
    }
}

AudioClip WedgeHurt() { return Voiced({0.32f, 150, 100, vowels::kUh, vowels::kA, 0.1f, 0.35f}, 301); }
AudioClip WedgeDeath()
{
    Random random(302);
    Samples out = Speak({1.4f, 160, 70, vowels::kA, vowels::kO, 0.15f, 0.5f}, random);
    out.resize(ToSamples(1.9));
    AddThud(out, 1.45f, random);
    return MonoClip(std::move(out), 0.8f);
}

AudioClip MervinHurt() { return Voiced({0.4f, 185, 130, vowels::kO, vowels::kU, 0.3f, 0.15f, 6.0f, 0.03f}, 311); }
AudioClip MervinDeath()
{
    Random random(312);
    Samples out = Speak({1.7f, 200, 85, vowels::kO, vowels::kA, 0.35f, 0.2f, 5.0f, 0.05f}, random);
    // His magic leaves him: a faint falling shimmer.
    for (size_t n = 0; n < out.size(); ++n) {
        const float t = static_cast<float>(n) / kSampleRate;
        out[n] += 0.08f * std::sin(2.0f * kPi * (1800.0f - 700.0f * t) * t) * Decay(t, 0.6f);
    }
    return MonoClip(std::move(out), 0.8f);
}

AudioClip DrunkHurt()
{
    // "hic" then a slurred groan.
    Random random(321);
    Samples out = Speak({0.09f, 320, 280, vowels::kI, vowels::kI, 0.4f, 0.0f}, random);
    const Samples groan = Speak({0.45f, 140, 105, vowels::kUh, vowels::kO, 0.2f, 0.4f, 3.0f, 0.08f}, random);
    out.resize(ToSamples(0.62));
    MixInto(out, groan, ToSamples(0.14));
    return MonoClip(std::move(out), 0.8f);
}
AudioClip DrunkDeath()
{
    Random random(322);
    Samples out = Speak({1.8f, 150, 70, vowels::kO, vowels::kA, 0.2f, 0.45f, 2.5f, 0.12f}, random);
    out.resize(ToSamples(2.2));
    AddThud(out, 1.85f, random);
    return MonoClip(std::move(out), 0.8f);
}

// The Phantom's wail: a high, breathy, wavering voice with an echo.
Samples Wail(float seconds, float from, float to, unsigned seed)
{
    Random random(seed);
    Samples out = Speak({seconds, from, to, vowels::kU, vowels::kI, 0.55f, 0.0f, 5.5f, 0.06f, 1.2f}, random);
    const int echo = ToSamples(0.13);
    out.resize(out.size() + 3 * echo);
    for (size_t n = echo; n < out.size(); ++n)
        out[n] += 0.45f * out[n - echo];
    return out;
}
AudioClip PhantomHurt() { return MonoClip(Wail(0.5f, 620, 760, 331), 0.75f); }
AudioClip PhantomDeath()
{
    Samples out = Wail(2.0f, 780, 180, 332);
    // It dissolves into a rush of air.
    Random random(333);
    Bandpass air(1200.0f, 0.7f);
    for (size_t n = 0; n < out.size(); ++n) {
        const float t = static_cast<float>(n) / kSampleRate;
        out[n] += air.Process(random.Bipolar()) * 0.4f * Attack(t, 1.2f) * Decay(t, 0.9f);
    }
    return MonoClip(std::move(out), 0.75f);
}

// The Dragon: a low, growling roar through a huge throat, with distortion.
Samples Roar(float seconds, float from, float to, unsigned seed)
{
    Random random(seed);
    Samples out = Speak({seconds, from, to, vowels::kA, vowels::kO, 0.45f, 0.9f, 0.0f, 0.0f, 0.65f}, random);
    for (float& s : out)
        s = std::tanh(4.0f * s);
    return out;
}
AudioClip DragonHurt() { return MonoClip(Roar(0.75f, 95, 70, 341), 0.85f); }
AudioClip DragonDeath()
{
    Samples out = Roar(2.6f, 110, 38, 342);
    out.resize(ToSamples(3.2));
    Random random(343);
    Lowpass rumble(90.0f);
    for (int n = ToSamples(2.3); n < static_cast<int>(out.size()); ++n) {
        const float t = static_cast<float>(n) / kSampleRate - 2.3f;
        out[n] += rumble.Process(random.Bipolar()) * 2.5f * Attack(t, 0.05f) * Decay(t, 0.35f);
    }
    return MonoClip(std::move(out), 0.85f);
}

} // namespace

std::vector<SoundEffect> FighterSounds()
{
    return {
        {"Assets/Sounds/SoundFX/wedge_hurt.wav", WedgeHurt},
        {"Assets/Sounds/SoundFX/wedge_death.wav", WedgeDeath},
        {"Assets/Sounds/SoundFX/mervin_hurt.wav", MervinHurt},
        {"Assets/Sounds/SoundFX/mervin_death.wav", MervinDeath},
        {"Assets/Sounds/SoundFX/drunk_hurt.wav", DrunkHurt},
        {"Assets/Sounds/SoundFX/drunk_death.wav", DrunkDeath},
        {"Assets/Sounds/SoundFX/phantom_hurt.wav", PhantomHurt},
        {"Assets/Sounds/SoundFX/phantom_death.wav", PhantomDeath},
        {"Assets/Sounds/SoundFX/dragon_hurt.wav", DragonHurt},
        {"Assets/Sounds/SoundFX/dragon_death.wav", DragonDeath},
    };
}

} // namespace audio
