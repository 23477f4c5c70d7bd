#include "audio/MusicRenderer.h"

#include "audio/Instruments.h"
#include "audio/Reverb.h"

#include <algorithm>
#include <cmath>

namespace audio {
namespace {

constexpr double kTailSeconds = 4.0;  // room for ring-out and reverb beyond the last bar
constexpr float kTargetRms = 0.15f;   // about -16 dBFS before the limiter
constexpr float kMaxGainOverPeak = 1.15f;
// A loop's file starts (and so joins itself) at the quietest moment of the last stretch
// before its first downbeat, where both channels pass zero together; joined on the downbeat
// itself, every instrument's attack would fall on the seam and sound as a click.
constexpr double kSeamSearchSeconds = 0.05;

struct Voice {
    float level;
    float pan;        // -1 left .. 1 right
    float reverbSend;
    float widthDelay; // seconds by which the right copy trails the left, for width
};

Voice VoiceOf(Instrument instrument)
{
    switch (instrument) {
    case Instrument::Lead: return {0.55f, 0.1f, 0.35f, 0.0f};
    case Instrument::Bass: return {0.55f, 0.0f, 0.05f, 0.0f};
    case Instrument::Rhythm: return {0.35f, 0.0f, 0.1f, 0.014f};
    case Instrument::Pad: return {0.22f, 0.0f, 0.6f, 0.017f};
    case Instrument::Kick: return {0.6f, 0.0f, 0.05f, 0.0f};
    case Instrument::Snare: return {0.3f, -0.05f, 0.25f, 0.0f};
    case Instrument::Hat: return {0.16f, 0.35f, 0.1f, 0.0f};
    case Instrument::OpenHat: return {0.14f, 0.35f, 0.15f, 0.0f};
    case Instrument::Crash: return {0.2f, -0.3f, 0.25f, 0.0f};
    case Instrument::Tom: return {0.45f, -0.2f, 0.2f, 0.0f};
    case Instrument::Shaker: return {0.16f, -0.4f, 0.15f, 0.0f};
    }
    return {};
}

Drum DrumOf(Instrument instrument)
{
    switch (instrument) {
    case Instrument::Snare: return Drum::Snare;
    case Instrument::Hat: return Drum::Hat;
    case Instrument::OpenHat: return Drum::OpenHat;
    case Instrument::Crash: return Drum::Crash;
    case Instrument::Tom: return Drum::Tom;
    case Instrument::Shaker: return Drum::Shaker;
    default: return Drum::Kick;
    }
}

Samples RenderNote(const NoteEvent& note, const ScoreSettings& settings, Random& random)
{
    const float seconds = static_cast<float>(note.duration);
    switch (note.instrument) {
    case Instrument::Lead: {
        // Long notes ring on so that a held note is heard for as long as it is held.
        const float decay = std::max(1.2f, seconds * 3.0f);
        Samples sum;
        for (int pitch : note.pitches) {
            const float frequency = NoteFrequency(static_cast<float>(pitch));
            const Samples string = Pluck(frequency, seconds, note.velocity, decay, 0.75f, random);
            sum.resize(std::max(sum.size(), string.size()));
            MixInto(sum, string, 0, 1.0f / std::sqrt(static_cast<float>(note.pitches.size())));
        }
        return sum;
    }
    case Instrument::Bass:
        return Bass(NoteFrequency(static_cast<float>(note.pitches[0])), seconds, note.velocity);
    case Instrument::Rhythm:
        return PowerChord(note.pitches, seconds, note.velocity, note.muted, settings.drive, random);
    case Instrument::Pad:
        return Pad(note.pitches, seconds, note.velocity, random);
    default:
        return DrumHit(DrumOf(note.instrument), note.velocity * random.Range(0.9f, 1.0f), random);
    }
}

// The sample the looped clip of length samples should start from: where the samples on
// either side of the seam are closest to zero in both channels.
int QuietSeam(const AudioClip& clip, int length)
{
    const int first = std::max(1, length - ToSamples(kSeamSearchSeconds));
    int seam = 0;
    float quietest = std::fabs(clip.left[0]) + std::fabs(clip.right[0]) + std::fabs(clip.left[length - 1]) +
                     std::fabs(clip.right[length - 1]);
    for (int n = first; n < length; ++n) {
        const float level = std::fabs(clip.left[n]) + std::fabs(clip.right[n]) + std::fabs(clip.left[n - 1]) +
                            std::fabs(clip.right[n - 1]);
        if (level < quietest) {
            quietest = level;
            seam = n;
        }
    }
    return seam;
}

} // namespace

AudioClip RenderMusic(const Performance& performance)
{
    const ScoreSettings& settings = performance.settings;
    const int length = ToSamples(performance.musicSeconds);
    const int renderLength = length + ToSamples(kTailSeconds);
    AudioClip clip{Samples(renderLength), Samples(renderLength)};
    Samples send(renderLength);
    Random random(settings.seed);

    for (const NoteEvent& note : performance.events) {
        const Voice voice = VoiceOf(note.instrument);
        const Samples samples = RenderNote(note, settings, random);
        const int onset = ToSamples(note.start);
        const float leftGain = voice.level * std::sqrt(0.5f * (1.0f - voice.pan));
        const float rightGain = voice.level * std::sqrt(0.5f * (1.0f + voice.pan));
        MixInto(clip.left, samples, onset, leftGain);
        MixInto(clip.right, samples, onset + ToSamples(voice.widthDelay), rightGain);
        MixInto(send, samples, onset, voice.level * voice.reverbSend);
    }
    Reverb room(0.6f, 0.5f);
    for (float& s : send)
        s *= settings.reverb * 4.0f;
    room.Process(send, clip.left, clip.right);

    if (settings.loop) {
        // Whatever rings past the loop point is heard again at its start.
        for (int n = length; n < renderLength; ++n) {
            clip.left[(n - length) % length] += clip.left[n];
            clip.right[(n - length) % length] += clip.right[n];
        }
    } else {
        const int fade = std::min(length, ToSamples(0.5));
        for (int i = 0; i < fade; ++i) {
            const float g = static_cast<float>(fade - i) / fade;
            clip.left[length - fade + i] *= g;
            clip.right[length - fade + i] *= g;
        }
    }
    clip.left.resize(length);
    clip.right.resize(length);
    if (settings.loop && length > 1) {
        const int seam = QuietSeam(clip, length);
        std::rotate(clip.left.begin(), clip.left.begin() + seam, clip.left.end());
        std::rotate(clip.right.begin(), clip.right.begin() + seam, clip.right.end());
    }

    double energy = 0.0;
    float peak = 0.0f;
    for (int n = 0; n < length; ++n) {
        energy += clip.left[n] * clip.left[n] + clip.right[n] * clip.right[n];
        peak = std::max({peak, std::fabs(clip.left[n]), std::fabs(clip.right[n])});
    }
    const float rms = static_cast<float>(std::sqrt(energy / std::max(1, 2 * length)));
    if (rms > 0.0f) {
        const float gain = std::min(kTargetRms / rms, kMaxGainOverPeak / peak);
        for (int n = 0; n < length; ++n) {
            clip.left[n] = SoftLimit(clip.left[n] * gain);
            clip.right[n] = SoftLimit(clip.right[n] * gain);
        }
    }
    return clip;
}

} // namespace audio
