// The crowd: a cheer with whoops and clapping, and a low, falling boo. Each is a few dozen
// voices with their own pitch, timing and place in the stereo field.
#include "audio/effects/SoundEffects.h"
#include "audio/effects/Voice.h"

#include <cmath>

namespace audio {
namespace {

// One generator with a fixed seed feeds the settings of the voices, their noise and the claps, so
// the order of draws is part of the sound: a draw added early changes all that follows.
AudioClip Cheer()
{
    constexpr float kSeconds = 2.4f;
    StereoMix crowd(kSeconds);
    Random random(201);
    for (int v = 0; v < 28; ++v) {
        const float start = random.Range(0.0f, 0.35f);
        const float length = random.Range(0.7f, 1.7f);
        const float pitch = random.Range(170.0f, 380.0f);
        const float rise = random.Range(1.1f, 1.5f);
        const bool whoo = random.Uniform() < 0.5f;
        const Samples voice = SpeakVoice(length, [=](float t) {
            const float a = t / length;
            VoiceFrame frame;
            // The pitch climbs along a quarter sine, tops out at two thirds of the voice and holds
            // there. With pitch 200 and rise 1.4 it is about 257 Hz a third of the way in and 280
            // Hz from two thirds on.
            frame.pitch = pitch * (1.0f + (rise - 1.0f) * std::sin(kPi * std::min(a * 1.5f, 1.0f) * 0.5f));
            frame.vowel = whoo ? Blend(vowels::kU, vowels::kO, a) : Blend(vowels::kE, vowels::kA, std::min(a * 3.0f, 1.0f));
            // The squared fade is down to a quarter by half way and reaches zero at the end, so
            // the voice does not stop with a step.
            frame.amplitude = Attack(t, 0.06f) * (1.0f - a) * (1.0f - a);
            frame.breath = 0.35f;
            return frame;
        }, random);
        crowd.Add(voice, start, random.Bipolar(), 0.3f);
    }
    // Clapping: many short, bright slaps, thinning out.
    Bandpass clap(1500.0f, 1.2f);
    for (int c = 0; c < 90; ++c) {
        // The second random factor crowds the claps towards the start: their mean is about 0.56 s,
        // against 1.1 s for the range alone.
        const float start = random.Range(0.05f, kSeconds - 0.2f) * random.Uniform();
        Samples slap(ToSamples(0.03));
        for (size_t n = 0; n < slap.size(); ++n)
            slap[n] = clap.Process(random.Bipolar()) * Decay(n / static_cast<float>(kSampleRate), 0.006f);
        crowd.Add(slap, start + 0.2f, random.Bipolar(), 0.2f);
    }
    return StereoClip(std::move(crowd.left), std::move(crowd.right), 0.7f);
}

AudioClip Boo()
{
    constexpr float kSeconds = 2.2f;
    StereoMix crowd(kSeconds);
    Random random(202);
    for (int v = 0; v < 24; ++v) {
        const float start = random.Range(0.0f, 0.25f);
        const float length = random.Range(1.1f, 1.9f);
        const float pitch = random.Range(95.0f, 190.0f);
        const Samples voice = SpeakVoice(length, [=](float t) {
            const float a = t / length;
            VoiceFrame frame;
            frame.pitch = pitch * (1.0f - 0.18f * a);
            frame.vowel = Blend(vowels::kU, vowels::kO, 0.3f * std::sin(kPi * a));
            // This fade holds on longer than the cheer's: at half way it is still 0.75, then it
            // drops quickly to zero.
            frame.amplitude = Attack(t, 0.12f) * (1.0f - a * a);
            frame.breath = 0.2f;
            frame.growl = 0.2f;
            return frame;
        }, random);
        crowd.Add(voice, start, random.Bipolar() * 0.8f, 0.3f);
    }
    return StereoClip(std::move(crowd.left), std::move(crowd.right), 0.7f);
}

} // namespace

std::vector<SoundEffect> CrowdSounds()
{
    return {
        {"Assets/Sounds/SoundFX/yay.wav", Cheer},
        {"Assets/Sounds/SoundFX/boo.wav", Boo},
    };
}

} // namespace audio
