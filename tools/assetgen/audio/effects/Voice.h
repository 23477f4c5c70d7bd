#pragma once
// A voice for grunts, cries, roars and crowds: a buzzing glottal source (with jitter, a
// growling sub-harmonic and breath noise) through three formant band-passes. The caller
// describes the voice over time with a contour function.
#include "audio/Dsp.h"

#include <functional>

namespace audio {

struct Vowel {
    float f1, f2, f3; // formant centres in Hz
};

namespace vowels {
constexpr Vowel kA{800, 1150, 2900};
constexpr Vowel kE{530, 1840, 2480};
constexpr Vowel kI{300, 2200, 2950};
constexpr Vowel kO{450, 800, 2830};
constexpr Vowel kU{330, 700, 2700};
constexpr Vowel kUh{550, 1350, 2500}; // the neutral vowel of a grunt
} // namespace vowels

// Straight-line blend of two vowels, a = 0 .. 1.
Vowel Blend(const Vowel& from, const Vowel& to, float a);

struct VoiceFrame {
    float pitch = 120.0f;     // Hz
    Vowel vowel = vowels::kUh;
    float amplitude = 1.0f;   // 0..1
    float breath = 0.1f;      // share of noise in the source, 0..1
    float growl = 0.0f;       // depth of the sub-harmonic roughness, 0..1
};

// Renders `seconds` of voice; contour(t) is asked every few milliseconds.
Samples SpeakVoice(float seconds, const std::function<VoiceFrame(float t)>& contour, Random& random);

} // namespace audio
