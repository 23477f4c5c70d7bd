#pragma once
// Writing rendered sound to the asset pack: 16-bit PCM .wav, Ogg Vorbis .ogg or MPEG layer 3
// .mp3, chosen by the file name's extension, always at kSampleRate. The encoders run at modest
// quality: the files are game music and effects heard through a mixer, and every build
// encodes them again.
#include "audio/Dsp.h"

#include <filesystem>

namespace audio {

struct AudioClip {
    Samples left;
    Samples right; // empty for a mono clip

    bool Stereo() const { return !right.empty(); }
    double Seconds() const { return static_cast<double>(left.size()) / kSampleRate; }
};

// Creates the folders and writes the clip; throws std::runtime_error on an unknown extension
// or a failed write. Samples are clamped to -1..1.
void WriteAudioFile(const std::filesystem::path& path, const AudioClip& clip);

} // namespace audio
