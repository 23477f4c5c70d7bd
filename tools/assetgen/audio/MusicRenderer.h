#pragma once
// Turns a performance into the stereo music file's samples: every note rendered by its
// instrument, panned, summed with a shared reverb, levelled and limited. A note's first
// sample lands exactly at round(start * kSampleRate), which the chart times rely on.
#include "audio/AudioFile.h"
#include "audio/Performance.h"

namespace audio {

AudioClip RenderMusic(const Performance& performance);

} // namespace audio
