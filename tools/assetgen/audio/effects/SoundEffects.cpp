/*
 * Joins the effect tables of the five families into one list and holds the finishing steps they
 * share. StereoMix::Add places sounds in a scene, and MonoClip, StereoClip or LoopClip then sets
 * the peak and hands the samples over as a clip. A mono clip is one whose right side is empty.
 */
#include "audio/effects/SoundEffects.h"

#include <algorithm>
#include <cmath>

namespace audio {

std::vector<SoundEffect> AllSoundEffects()
{
    std::vector<SoundEffect> all;
    for (auto family : {InterfaceSounds, CrowdSounds, FighterSounds, AmbienceSounds, SpellSounds}) {
        const std::vector<SoundEffect> effects = family();
        all.insert(all.end(), effects.begin(), effects.end());
    }
    return all;
}

void StereoMix::Add(const Samples& sound, float start, float pan, float gain)
{
    const int offset = ToSamples(start);
    // The squares of the two gains add up to gain squared, so a sound keeps its power wherever it
    // is placed; at the centre each side gets 0.707. A pan outside -1 .. 1 would take the root of
    // a negative number.
    MixInto(left, sound, offset, gain * std::sqrt(0.5f * (1.0f - pan)));
    MixInto(right, sound, offset, gain * std::sqrt(0.5f * (1.0f + pan)));
}

AudioClip MonoClip(Samples samples, float peak)
{
    NormalizePeak(samples, peak);
    // A few milliseconds of fade at the end so a cut-off tail does not click.
    const int fade = std::min<int>(static_cast<int>(samples.size()), ToSamples(0.005));
    // Counts back from the last sample, which is multiplied by zero.
    for (int i = 0; i < fade; ++i)
        samples[samples.size() - 1 - i] *= static_cast<float>(i) / fade;
    return {std::move(samples), {}};
}

AudioClip StereoClip(Samples left, Samples right, float peak)
{
    float loudest = 0.0f;
    for (const Samples* side : {&left, &right})
        for (float s : *side)
            loudest = std::max(loudest, std::fabs(s));
    // Silence has no peak to divide by. One factor serves both sides, which keeps the balance
    // between them.
    if (loudest > 0.0f)
        for (Samples* side : {&left, &right})
            for (float& s : *side)
                s *= peak / loudest;
    return {std::move(left), std::move(right)};
}

AudioClip LoopClip(Samples left, Samples right, float overlapSeconds, float peak)
{
    WrapForLoop(left, ToSamples(overlapSeconds));
    if (right.empty()) {
        NormalizePeak(left, peak);
        return {std::move(left), {}};
    }
    WrapForLoop(right, ToSamples(overlapSeconds));
    return StereoClip(std::move(left), std::move(right), peak);
}

} // namespace audio
