// The looping ambiences of the three levels, in stereo: a busy tavern, an eerie forest and
// the inside of a volcano. Each is rendered a little longer than its loop and its ends are
// crossfaded, so events scattered at random never break at the seam.
#include "audio/effects/SoundEffects.h"
#include "audio/effects/Voice.h"

#include <cmath>

namespace audio {
namespace {

constexpr float kLoopSeconds = 12.0f;
constexpr float kOverlapSeconds = 1.5f;
// 13.5 seconds are rendered; the extra 1.5 are what the crossfade at the seam uses up.
constexpr float kRenderSeconds = kLoopSeconds + kOverlapSeconds;

// Gives up the scene's buffers, so this has to be the last use of the scene.
AudioClip FinishLoop(StereoMix& scene, float peak)
{
    return LoopClip(std::move(scene.left), std::move(scene.right), kOverlapSeconds, peak);
}

// A value in [0, 1) fixed by the two keys: lets a contour function pick per-syllable details.
float Hash(uint64_t a, uint64_t b) { return Random(a * 7919 + b).Uniform(); }

// Someone talking at a table: syllables of random vowels and intonation, with pauses.
Samples Talker(float seconds, float pitch, unsigned id, Random& random)
{
    const Vowel choices[] = {vowels::kA, vowels::kE, vowels::kI, vowels::kO, vowels::kU, vowels::kUh};
    const float rate = 4.0f + Hash(id, 0) * 2.0f; // syllables a second
    // The contour depends on t and captured values alone. Details come from Hash, not from the
    // running generator, so all samples of a syllable agree on them. At rate 5, t = 0.5 gives 2.5:
    // syllable 2, halfway through.
    return SpeakVoice(seconds, [=](float t) {
        const auto syllable = static_cast<uint64_t>(t * rate);
        const float within = t * rate - static_cast<float>(syllable);
        // Four syllables in a row share one key, so they fall silent together, in about three
        // phrases of ten. The offsets 1000 and 500 keep these keys apart from the vowel keys,
        // which stay below 100 in a clip this long.
        const bool pause = Hash(id, syllable / 4 + 1000) < 0.3f; // whole phrases of silence
        VoiceFrame frame;
        // Hash stays below 1, so the index is 0 to 5; the factor must match the number of choices.
        frame.vowel = choices[static_cast<int>(Hash(id, syllable) * 6.0f)];
        frame.pitch = pitch * (1.0f + 0.12f * std::sin(1.3f * t + id) + 0.06f * Hash(id, syllable + 500));
        // Half a sine per syllable is zero at both ends, so vowel and pitch jump while the voice
        // is silent.
        frame.amplitude = pause ? 0.0f : std::sin(kPi * within);
        frame.breath = 0.25f;
        return frame;
    }, random);
}

Samples Clink(float frequency)
{
    Samples out(ToSamples(0.35));
    for (size_t n = 0; n < out.size(); ++n) {
        const float t = static_cast<float>(n) / kSampleRate;
        // The second partial is no whole multiple of the first, which makes it ring like glass or
        // metal rather than a plain musical tone.
        out[n] = (std::sin(2.0f * kPi * frequency * t) + 0.5f * std::sin(2.0f * kPi * frequency * 2.32f * t)) *
                 Decay(t, 0.07f);
    }
    return out;
}

// A burst of low-passed crackle: fire, embers.
void AddCrackle(StereoMix& scene, int count, float gain, Random& random)
{
    for (int i = 0; i < count; ++i) {
        Samples pop(ToSamples(0.01));
        // Each pop gets a fresh filter with its own centre, so the crackles differ in colour and
        // none inherits another's ringing.
        Bandpass band(random.Range(1500.0f, 4000.0f), 2.0f);
        for (size_t n = 0; n < pop.size(); ++n)
            pop[n] = band.Process(random.Bipolar()) * Decay(n / static_cast<float>(kSampleRate), 0.0015f);
        scene.Add(pop, random.Range(0.0f, kRenderSeconds), random.Range(-0.6f, 0.6f), gain * random.Range(0.3f, 1.0f));
    }
}

AudioClip Tavern()
{
    StereoMix scene(kRenderSeconds);
    // The fixed seed makes each run give the same clip. All events draw from this one sequence, so
    // an added or removed draw changes everything after it.
    Random random(401);
    Lowpass distance(2500.0f);
    for (unsigned talker = 0; talker < 7; ++talker) {
        // The id keys the talker's hashed details, so it must differ between talkers or they would
        // speak in step.
        Samples voice = Talker(kRenderSeconds, random.Range(100.0f, 230.0f), talker + 1, random);
        for (float& s : voice)
            s = distance.Process(s);
        scene.Add(voice, 0.0f, random.Bipolar() * 0.8f, random.Range(0.4f, 0.8f));
    }
    for (int laugh = 0; laugh < 3; ++laugh) {
        const float pitch = random.Range(180.0f, 300.0f);
        const Samples ha = SpeakVoice(0.9f, [=](float t) {
            VoiceFrame frame;
            frame.vowel = vowels::kA;
            frame.pitch = pitch * (1.1f - 0.2f * t);
            // The sine's magnitude peaks six times a second, one "ha" each; squaring narrows the
            // pulses, and the linear fade reaches zero at 0.9 seconds, the length of the voice.
            frame.amplitude = std::pow(std::fabs(std::sin(kPi * 6.0f * t)), 2.0f) * (1.0f - t / 0.9f);
            frame.breath = 0.5f;
            return frame;
        }, random);
        // The latest start is 12.5 seconds, so a 0.9 second laugh still ends within the 13.5
        // rendered.
        scene.Add(ha, random.Range(0.5f, kRenderSeconds - 1.0f), random.Bipolar() * 0.7f, 0.6f);
    }
    for (int clink = 0; clink < 6; ++clink)
        scene.Add(Clink(random.Range(2200.0f, 3400.0f)), random.Range(0.0f, kRenderSeconds - 0.4f), random.Bipolar(), 0.12f);
    AddCrackle(scene, 120, 0.15f, random);
    return FinishLoop(scene, 0.45f);
}

AudioClip Forest()
{
    StereoMix scene(kRenderSeconds);
    Random random(402);
    // Wind in the trees: slowly breathing low-passed noise, different on each side.
    for (Samples* side : {&scene.left, &scene.right}) {
        // Two low-passes in series cut more steeply than one. Each side has its own filters and
        // noise, which makes the wind wide.
        Lowpass first(500.0f), second(500.0f);
        const float offset = random.Range(0.0f, 6.0f);
        for (size_t n = 0; n < side->size(); ++n) {
            const float t = static_cast<float>(n) / kSampleRate;
            // The product of the sines lies within -1..1, so the gust stays between 0.1 and 1 and
            // the wind never stops.
            const float gust = 0.55f + 0.45f * std::sin(2.0f * kPi * 0.09f * t + offset) * std::sin(2.0f * kPi * 0.23f * t);
            // The gust moves over seconds, so a new cutoff every 64 samples is smooth enough. It
            // ranges from 350 to 800 Hz, and louder wind is also brighter.
            if (n % 64 == 0) {
                first.SetCutoff(300.0f + 500.0f * gust);
                second.SetCutoff(300.0f + 500.0f * gust);
            }
            (*side)[n] += second.Process(first.Process(random.Bipolar())) * gust * 1.2f;
        }
    }
    // A low, uneasy drone: a minor chord that swells and fades.
    for (float note : {45.0f, 48.0f, 52.0f, 57.3f}) {
        Samples drone(scene.left.size());
        const float frequency = NoteFrequency(note);
        for (size_t n = 0; n < drone.size(); ++n) {
            const float t = static_cast<float>(n) / kSampleRate;
            // The note number doubles as a phase offset, so the four tones swell at different
            // moments instead of together.
            drone[n] = std::sin(2.0f * kPi * frequency * t) * (0.5f + 0.5f * std::sin(2.0f * kPi * 0.07f * t + note));
        }
        scene.Add(drone, 0.0f, 0.0f, 0.05f);
    }
    // Birds: short rising chirps in little runs.
    for (int bird = 0; bird < 7; ++bird) {
        const float base = random.Range(2500.0f, 4200.0f);
        // Uniform times 3 truncates to 0, 1 or 2, giving two to four chirps. The longest run lasts
        // 3 * 0.11 + 0.07 = 0.4 seconds, which fits after the latest start.
        const int chirps = 2 + static_cast<int>(random.Uniform() * 3.0f);
        const float start = random.Range(0.0f, kRenderSeconds - 1.0f);
        const float pan = random.Bipolar();
        for (int c = 0; c < chirps; ++c) {
            Samples chirp(ToSamples(0.07));
            float phase = 0.0f;
            for (size_t n = 0; n < chirp.size(); ++n) {
                const float t = static_cast<float>(n) / kSampleRate;
                // The phase is summed step by step because the frequency moves: it rises from base
                // to 1.28 times base over 0.07 seconds.
                phase += 2.0f * kPi * base * (1.0f + 4.0f * t) / kSampleRate;
                chirp[n] = std::sin(phase) * std::sin(kPi * t / 0.07f);
            }
            scene.Add(chirp, start + 0.11f * c, pan, 0.12f);
        }
    }
    // An owl far off: hoo, hoo-hoo.
    const float owlAt = random.Range(2.0f, 8.0f);
    for (float hoot : {0.0f, 0.7f, 0.95f}) {
        Samples sound(ToSamples(0.3));
        for (size_t n = 0; n < sound.size(); ++n) {
            const float t = static_cast<float>(n) / kSampleRate;
            // The pitch heard is the slope of the phase, 370 - 80t, so a hoot falls from 370 to
            // 346 Hz over its 0.3 seconds, twice the drop the factor suggests.
            sound[n] = std::sin(2.0f * kPi * (370.0f - 40.0f * t) * t) * std::sin(kPi * t / 0.3f);
        }
        scene.Add(sound, owlAt + hoot, -0.5f, 0.15f);
    }
    return FinishLoop(scene, 0.45f);
}

AudioClip Volcano()
{
    StereoMix scene(kRenderSeconds);
    Random random(403);
    // The deep rumble of the mountain.
    for (Samples* side : {&scene.left, &scene.right}) {
        // So little noise is left below 70 Hz after two filters that the sum needs the large gain
        // of 9.
        Lowpass first(70.0f), second(70.0f);
        for (size_t n = 0; n < side->size(); ++n) {
            const float t = static_cast<float>(n) / kSampleRate;
            // Swells between 0.4 and 1, in step on both sides although their noise differs.
            const float swell = 0.7f + 0.3f * std::sin(2.0f * kPi * 0.13f * t);
            (*side)[n] += second.Process(first.Process(random.Bipolar())) * 9.0f * swell;
        }
    }
    // Lava bubbles: short pops that rise in pitch.
    for (int bubble = 0; bubble < 45; ++bubble) {
        Samples pop(ToSamples(0.09));
        const float low = random.Range(90.0f, 200.0f);
        float phase = 0.0f;
        for (size_t n = 0; n < pop.size(); ++n) {
            const float t = static_cast<float>(n) / kSampleRate;
            // The factor reaches 1 + 12 * 0.09 = 2.08, so a bubble starting at 100 Hz ends near
            // 208, about an octave up.
            phase += 2.0f * kPi * low * (1.0f + 12.0f * t) / kSampleRate;
            pop[n] = std::sin(phase) * Attack(t, 0.004f) * Decay(t, 0.025f);
        }
        scene.Add(pop, random.Range(0.0f, kRenderSeconds), random.Bipolar() * 0.7f, random.Range(0.15f, 0.35f));
    }
    // Steam hissing from vents.
    for (int vent = 0; vent < 3; ++vent) {
        // Drawn before the start time, which subtracts it so that the whole hiss fits the render.
        const float length = random.Range(1.0f, 2.2f);
        Samples hiss(ToSamples(length));
        Highpass air(3000.0f);
        for (size_t n = 0; n < hiss.size(); ++n) {
            const float t = static_cast<float>(n) / kSampleRate;
            // Half a sine over the full length fades the steam in and out without a click.
            hiss[n] = air.Process(random.Bipolar()) * std::sin(kPi * t / length);
        }
        scene.Add(hiss, random.Range(0.0f, kRenderSeconds - length), random.Bipolar(), 0.08f);
    }
    AddCrackle(scene, 200, 0.2f, random);
    return FinishLoop(scene, 0.5f);
}

} // namespace

std::vector<SoundEffect> AmbienceSounds()
{
    // The functions are listed, not called, so nothing is rendered until a caller runs an entry.
    return {
        {"Assets/Sounds/SoundFX/tavern_entry.wav", Tavern},
        {"Assets/Sounds/SoundFX/forest_entry.wav", Forest},
        {"Assets/Sounds/SoundFX/volcano_entry.wav", Volcano},
    };
}

} // namespace audio
