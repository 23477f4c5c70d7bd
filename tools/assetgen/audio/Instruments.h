#pragma once
// The synthesiser's voices. Each renders one note as mono samples starting at its onset
// (sample 0 is the moment the note is heard), including its release or ring-out.
#include "audio/Dsp.h"

#include <vector>

namespace audio {

// A plucked string (Karplus-Strong): a noise burst circulating in a tuned, slowly damped delay
// line. It rings for `seconds` with the given decay time, then is damped within 60 ms.
// brightness 0..1 colours the pick.
Samples Pluck(float frequency, float seconds, float velocity, float decaySeconds, float brightness, Random& random);

// Round electric-style bass: a few decaying harmonics.
Samples Bass(float frequency, float seconds, float velocity);

// Power chord of a distorted guitar; muted chords are short chugs.
Samples PowerChord(const std::vector<int>& pitches, float seconds, float velocity, bool muted, float drive,
                   Random& random);

// Soft pad of detuned saw waves through a low-pass, with slow attack and release.
Samples Pad(const std::vector<int>& pitches, float seconds, float velocity, Random& random);

enum class Drum { Kick, Snare, Hat, OpenHat, Crash, Tom, Shaker };
Samples DrumHit(Drum drum, float velocity, Random& random);

} // namespace audio
