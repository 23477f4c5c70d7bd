// Menu clicks, the calibration click, the five missed-note sounds, the mana chime and the damage spell's hit.
#include "audio/Instruments.h"
#include "audio/effects/SoundEffects.h"

#include <algorithm>
#include <cmath>

namespace audio {
namespace {

// A bell-like tone: inharmonic partials, the higher ones dying sooner.
void AddBell(Samples& out, float frequency, float start, float seconds, float gain)
{
    static const float ratios[] = {1.0f, 2.76f, 5.4f, 8.93f};
    static const float levels[] = {1.0f, 0.5f, 0.25f, 0.12f};
    const int offset = ToSamples(start);
    for (int n = 0; offset + n < static_cast<int>(out.size()) && n < ToSamples(seconds); ++n) {
        const float t = static_cast<float>(n) / kSampleRate;
        float s = 0.0f;
        for (int p = 0; p < 4; ++p)
            s += levels[p] * Decay(t, seconds * 0.3f / (1.0f + p)) * std::sin(2.0f * kPi * frequency * ratios[p] * t);
        out[offset + n] += gain * s * Attack(t, 0.002f);
    }
}

AudioClip MenuSelect()
{
    // A short wooden tick.
    Samples out(ToSamples(0.12));
    Random random(101);
    Bandpass body(2400.0f, 4.0f);
    for (size_t n = 0; n < out.size(); ++n) {
        const float t = static_cast<float>(n) / kSampleRate;
        const float tone = std::sin(2.0f * kPi * 1320.0f * t) * Decay(t, 0.018f);
        const float knock = body.Process(random.Bipolar()) * Decay(t, 0.006f);
        out[n] = 0.7f * tone + knock;
    }
    return MonoClip(std::move(out), 0.6f);
}

AudioClip MenuBegin()
{
    // The selection moves: one plucked string with a touch of bell, short enough (a fifth of
    // a second) that scrolling through a menu gives a run of clean notes, not a smear.
    Samples out(ToSamples(0.2));
    Random random(102);
    MixInto(out, Pluck(NoteFrequency(67.0f), 0.16f, 0.8f, 0.18f, 0.6f, random), 0, 0.6f);
    AddBell(out, NoteFrequency(79), 0.0f, 0.18f, 0.15f);
    for (size_t n = 0; n < out.size(); ++n) { // fades out over its last 30 %, so it ends without a click
        const float left = 1.0f - static_cast<float>(n) / static_cast<float>(out.size());
        out[n] *= std::min(1.0f, left / 0.3f);
    }
    return MonoClip(std::move(out), 0.6f);
}

AudioClip CalibrationClick()
{
    // The calibration pages' click: loud from its first sample and gone in a few hundredths
    // of a second, so that the moment to strum on is plain.
    Samples out(ToSamples(0.06));
    Random random(103);
    Bandpass body(3000.0f, 3.0f);
    for (size_t n = 0; n < out.size(); ++n) {
        const float t = static_cast<float>(n) / kSampleRate;
        out[n] = (0.8f * std::sin(2.0f * kPi * 2000.0f * t) + body.Process(random.Bipolar())) * Decay(t, 0.008f);
    }
    return MonoClip(std::move(out), 0.8f);
}

// The misses: sour, choked or scraped strings, each a little different.
AudioClip Miss(int kind)
{
    Random random(110 + kind);
    Samples out(ToSamples(0.5));
    switch (kind) {
    case 1: // a dissonant, dull clunk: two strings a semitone apart, muted at once
        for (int pitch : {52, 53})
            MixInto(out, Pluck(NoteFrequency(static_cast<float>(pitch)), 0.12f, 0.9f, 0.25f, 0.3f, random), 0, 0.6f);
        break;
    case 2: { // the pick scraping down a wound string
        Bandpass scrape(3000.0f, 6.0f);
        for (int n = 0; n < ToSamples(0.32); ++n) {
            const float t = static_cast<float>(n) / kSampleRate;
            scrape.Set(3000.0f * std::exp(-t * 5.0f) + 400.0f, 6.0f);
            const float grain = 0.5f + 0.5f * std::sin(2.0f * kPi * 60.0f * t);
            out[n] = scrape.Process(random.Bipolar()) * grain * Attack(t, 0.01f) * Decay(t, 0.12f) * 3.0f;
        }
        break;
    }
    case 3: { // a fret buzz: a sagging, rattling note
        float phase = 0.0f;
        Lowpass tone(2200.0f);
        for (int n = 0; n < ToSamples(0.42); ++n) {
            const float t = static_cast<float>(n) / kSampleRate;
            phase += (196.0f - 30.0f * t) / kSampleRate;
            phase -= std::floor(phase);
            const float buzz = std::tanh(4.0f * (2.0f * phase - 1.0f)) + 0.3f * random.Bipolar();
            out[n] = tone.Process(buzz) * Decay(t, 0.12f) * Attack(t, 0.003f) * 0.5f;
        }
        break;
    }
    case 4: { // a dead low string that slaps the frets
        MixInto(out, Pluck(NoteFrequency(40), 0.08f, 1.0f, 0.2f, 0.2f, random), 0, 0.8f);
        Lowpass rattle(1200.0f);
        for (int n = 0; n < ToSamples(0.1); ++n)
            out[n] += rattle.Process(random.Bipolar()) * Decay(n / static_cast<float>(kSampleRate), 0.02f) * 0.8f;
        break;
    }
    default: { // a distorted tritone, choked
        Samples chord;
        for (int pitch : {50, 56}) {
            const Samples string = Pluck(NoteFrequency(static_cast<float>(pitch)), 0.18f, 0.8f, 0.6f, 0.7f, random);
            chord.resize(std::max(chord.size(), string.size()));
            MixInto(chord, string, 0);
        }
        for (float& s : chord)
            s = std::tanh(3.0f * s) * 0.4f;
        MixInto(out, chord, 0);
        break;
    }
    }
    return MonoClip(std::move(out), 0.55f);
}

AudioClip ManaFull()
{
    // A rising arpeggio of bells with a shimmer: the mana bar is full.
    Samples out(ToSamples(1.8));
    const float notes[] = {76, 80, 83, 88};
    for (int i = 0; i < 4; ++i)
        AddBell(out, NoteFrequency(notes[i]), 0.07f * i, 1.5f, 0.5f);
    Random random(120);
    Highpass air(6000.0f);
    for (size_t n = 0; n < out.size(); ++n) {
        const float t = static_cast<float>(n) / kSampleRate;
        out[n] += air.Process(random.Bipolar()) * 0.08f * Attack(t, 0.3f) * Decay(t, 0.5f);
    }
    return MonoClip(std::move(out), 0.7f);
}

AudioClip DamageHit()
{
    // A heavy blow: a falling thump, a crunch of noise and a short metallic ring.
    Samples out(ToSamples(0.6));
    Random random(130);
    float phase = 0.0f;
    Lowpass crunch(2500.0f);
    for (size_t n = 0; n < out.size(); ++n) {
        const float t = static_cast<float>(n) / kSampleRate;
        phase += 2.0f * kPi * (50.0f + 120.0f * Decay(t, 0.04f)) / kSampleRate;
        out[n] = std::sin(phase) * Decay(t, 0.15f) + crunch.Process(random.Bipolar()) * Decay(t, 0.05f) * 0.9f;
    }
    AddBell(out, 640.0f, 0.0f, 0.5f, 0.15f);
    for (float& s : out)
        s = std::tanh(1.5f * s);
    return MonoClip(std::move(out), 0.8f);
}

} // namespace

std::vector<SoundEffect> InterfaceSounds()
{
    return {
        {"Assets/Sounds/SoundFX/menu_select.mp3", MenuSelect},
        {"Assets/Sounds/SoundFX/menu_begin.wav", MenuBegin},
        {"Assets/Sounds/SoundFX/calibration_click.wav", CalibrationClick},
        {"Assets/Sounds/SoundFX/missednote1.wav", [] { return Miss(1); }},
        {"Assets/Sounds/SoundFX/missednote2.wav", [] { return Miss(2); }},
        {"Assets/Sounds/SoundFX/missednote3.wav", [] { return Miss(3); }},
        {"Assets/Sounds/SoundFX/missednote4.wav", [] { return Miss(4); }},
        {"Assets/Sounds/SoundFX/missednote5.wav", [] { return Miss(5); }},
        {"Assets/Sounds/SoundFX/mana_full.wav", ManaFull},
        {"Assets/Sounds/SoundFX/damagehit.wav", DamageHit},
    };
}

} // namespace audio
