// Spell sounds: the defence spell's shield (rising shimmer, humming loop, fall) and the
// attack spells' fire (a snarling rise, a crackling loop, a falling fizzle).
#include "audio/effects/SoundEffects.h"

#include <cmath>

namespace audio {
namespace {

// Rounds a frequency to a whole number of cycles in `seconds`, so a tone loops seamlessly.
float LoopFrequency(float frequency, float seconds) { return std::round(frequency * seconds) / seconds; }

Samples Tone(float frequency, float seconds)
{
    Samples out(ToSamples(seconds));
    for (size_t n = 0; n < out.size(); ++n)
        out[n] = std::sin(2.0f * kPi * frequency * static_cast<float>(n) / kSampleRate);
    return out;
}

// Noise through a band-pass whose centre glides from `from` to `to` Hz.
Samples Sweep(float seconds, float from, float to, float q, Random& random)
{
    Samples out(ToSamples(seconds));
    Bandpass band(from, q);
    for (size_t n = 0; n < out.size(); ++n) {
        const float a = static_cast<float>(n) / out.size();
        // The centre glides by equal ratios, so 200 to 3000 Hz passes 775 Hz half way; both ends
        // must be above zero. Retuning once in 32 samples spares a power for each sample, and n =
        // 0 is included.
        if (n % 32 == 0)
            band.Set(from * std::pow(to / from, a), q);
        out[n] = band.Process(random.Bipolar());
    }
    return out;
}

AudioClip DefenceActivate()
{
    constexpr float kSeconds = 1.2f;
    Random random(501);
    Samples out = Sweep(kSeconds, 200.0f, 3000.0f, 2.0f, random);
    for (size_t n = 0; n < out.size(); ++n) {
        const float t = static_cast<float>(n) / kSampleRate;
        // The max holds the decay at its starting value for the first half second, so the fade
        // does not eat into the swell.
        const float shape = Attack(t, 0.5f) * Decay(std::max(0.0f, t - 0.5f), 0.25f);
        // Because t also multiplies the glide, the heard pitch is the slope of the phase, 1 + 0.16
        // t times the note: at 1.2 s the chord is about 19 % higher, some three semitones.
        float chord = 0.0f;
        for (float note : {57.0f, 64.0f, 69.0f, 76.0f})
            chord += std::sin(2.0f * kPi * NoteFrequency(note) * (1.0f + 0.08f * t) * t);
        out[n] = (out[n] * 1.5f + 0.25f * chord) * shape;
    }
    return MonoClip(std::move(out), 0.7f);
}

// The hum and its swell fit the loop in whole cycles, so only the noise needs a crossfade. The
// clip is built directly, since the closing fade in MonoClip would leave a dip at each repeat.
AudioClip DefenceLoop()
{
    constexpr float kSeconds = 4.0f;
    Samples hum(ToSamples(kSeconds));
    for (float note : {57.0f, 64.0f, 69.0f}) {
        // Over 4 s the tones can only sit on steps of 0.25 Hz: 329.6 Hz would be 1318.4 cycles, so
        // it becomes 1318 cycles, or 329.5 Hz.
        const Samples tone = Tone(LoopFrequency(NoteFrequency(note), kSeconds), kSeconds);
        MixInto(hum, tone, 0, 0.3f);
    }
    // The level swings between 0.5 and 1. Four full swells fit the loop, which holds only while
    // kSeconds is a whole number.
    for (size_t n = 0; n < hum.size(); ++n) // a slow shimmer: one swell a second
        hum[n] *= 0.75f + 0.25f * std::sin(2.0f * kPi * static_cast<float>(n) / kSampleRate);
    Random random(502);
    // Equal ends keep the band still at 5000 Hz. The extra half second is the material for the
    // crossfade below.
    Samples sparkle = Sweep(kSeconds + 0.5f, 5000.0f, 5000.0f, 3.0f, random);
    WrapForLoop(sparkle, ToSamples(0.5));
    MixInto(hum, sparkle, 0, 0.4f);
    NormalizePeak(hum, 0.5f);
    return {std::move(hum), {}};
}

AudioClip SpellDeactivate()
{
    constexpr float kSeconds = 0.9f;
    Random random(503);
    Samples out = Sweep(kSeconds, 3000.0f, 200.0f, 2.0f, random);
    for (size_t n = 0; n < out.size(); ++n) {
        const float t = static_cast<float>(n) / kSampleRate;
        // The pitch falls twice as fast as the factor suggests, as 1 - 0.6 t, and ends at 46 % of
        // the note. A much longer sound would bring it to zero, at about 1.67 s, and then up
        // again.
        const float tone = std::sin(2.0f * kPi * NoteFrequency(69.0f) * (1.0f - 0.3f * t) * t);
        out[n] = (out[n] * 1.2f + 0.3f * tone) * Attack(t, 0.02f) * Decay(t, 0.3f);
    }
    return MonoClip(std::move(out), 0.6f);
}

// A snarling saw that rises in pitch, distorted.
Samples Snarl(float seconds, float from, float to, Random& random)
{
    Samples out(ToSamples(seconds));
    float phase = 0.0f;
    Lowpass tone(2500.0f);
    for (size_t n = 0; n < out.size(); ++n) {
        const float a = static_cast<float>(n) / out.size();
        // The phase is summed step by step, in cycles, so the pitch at each moment is the one
        // asked for, however it glides. Wrapping it to 0 .. 1 gives the saw its ramp.
        phase += from * std::pow(to / from, a) / kSampleRate;
        phase -= std::floor(phase);
        // The noise goes in before the tanh, so it is squashed where the saw is near its ends and
        // roughens mostly the middle of the ramp.
        out[n] = tone.Process(std::tanh(3.0f * (2.0f * phase - 1.0f) + 0.5f * random.Bipolar()));
    }
    return out;
}

AudioClip AttackActivate()
{
    constexpr float kSeconds = 1.0f;
    Random random(511);
    Samples out = Snarl(kSeconds, 70.0f, 280.0f, random);
    // Drawn after the snarl from the same generator, so swapping the two changes both. Equal
    // lengths keep burst[n] in range below.
    const Samples burst = Sweep(kSeconds, 500.0f, 6000.0f, 1.0f, random);
    for (size_t n = 0; n < out.size(); ++n) {
        const float t = static_cast<float>(n) / kSampleRate;
        const float shape = Attack(t, 0.4f) * Decay(std::max(0.0f, t - 0.45f), 0.2f);
        out[n] = (0.6f * out[n] + 1.5f * burst[n]) * shape;
    }
    return MonoClip(std::move(out), 0.75f);
}

AudioClip AttackLoop()
{
    constexpr float kSeconds = 3.0f;
    Samples drone(ToSamples(kSeconds));
    // 55 Hz already makes 165 whole cycles in 3 s; the rounding matters once either number is
    // changed. The 4 Hz pulse fits too, with 12 throbs.
    const float low = LoopFrequency(55.0f, kSeconds);
    for (size_t n = 0; n < drone.size(); ++n) {
        const float t = static_cast<float>(n) / kSampleRate;
        const float pulse = 0.7f + 0.3f * std::sin(2.0f * kPi * 4.0f * t); // four throbs a second
        drone[n] = std::tanh(2.5f * std::sin(2.0f * kPi * low * t)) * pulse * 0.4f;
    }
    // Crackling flames over it.
    Random random(512);
    Samples flames(ToSamples(kSeconds + 0.5f));
    for (int pop = 0; pop < 140; ++pop) {
        // A pop starts at least its own 0.02 s before the end, so at + n stays inside the buffer.
        const int at = static_cast<int>(random.Uniform() * (flames.size() - ToSamples(0.02)));
        Bandpass band(random.Range(1000.0f, 5000.0f), 1.5f);
        const float gain = random.Range(0.2f, 1.0f);
        for (int n = 0; n < ToSamples(0.02); ++n)
            flames[at + n] += band.Process(random.Bipolar()) * gain * Decay(n / static_cast<float>(kSampleRate), 0.003f);
    }
    Lowpass roar(900.0f);
    for (float& s : flames)
        s += roar.Process(random.Bipolar()) * 0.25f;
    // Wrapped before the mix, because the drone already meets itself at the ends.
    WrapForLoop(flames, ToSamples(0.5));
    MixInto(drone, flames, 0);
    NormalizePeak(drone, 0.5f);
    return {std::move(drone), {}};
}

AudioClip AttackDeactivate()
{
    constexpr float kSeconds = 0.9f;
    Random random(513);
    Samples out = Snarl(kSeconds, 260.0f, 50.0f, random);
    const Samples fizzle = Sweep(kSeconds, 4000.0f, 300.0f, 1.0f, random);
    for (size_t n = 0; n < out.size(); ++n) {
        const float t = static_cast<float>(n) / kSampleRate;
        out[n] = (0.5f * out[n] + 1.2f * fizzle[n]) * Attack(t, 0.01f) * Decay(t, 0.28f);
    }
    return MonoClip(std::move(out), 0.7f);
}

} // namespace

std::vector<SoundEffect> SpellSounds()
{
    return {
        {"Assets/Sounds/SoundFX/DefSpellActivate.wav", DefenceActivate},
        {"Assets/Sounds/SoundFX/DefenseLoop.wav", DefenceLoop},
        {"Assets/Sounds/SoundFX/SpellDeactivate.wav", SpellDeactivate},
        {"Assets/Sounds/SoundFX/AttackSpellActivate.wav", AttackActivate},
        {"Assets/Sounds/SoundFX/AttackSpellLoop.wav", AttackLoop},
        {"Assets/Sounds/SoundFX/AttackSpellDeactivate.wav", AttackDeactivate},
    };
}

} // namespace audio
