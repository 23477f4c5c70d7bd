#pragma once
// One audio stem of a song (ogg, opus, mp3, wav, flac), decoded as a stream a buffer at a
// time and converted to interleaved stereo float at the device's rate. Never decoded whole:
// it holds a few buffers of samples at most. Used by the music's mixing stage only.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sf_private_tag;
struct SRC_STATE_tag;

namespace platform {

class MusicStem {
public:
    // Null, with the reason, when the file cannot be opened or decoded.
    static std::unique_ptr<MusicStem> Open(std::string_view path, int deviceRate, std::string& reason);
    ~MusicStem();
    MusicStem(const MusicStem&) = delete;
    MusicStem& operator=(const MusicStem&) = delete;

    // Adds gain times the next frames of the stem into out (frames * 2 floats); returns the
    // frames it had, fewer than asked only at its end. A read error ends the stem there.
    size_t MixInto(float* out, size_t frames, float gain);
    // Back to the first sample.
    void Rewind();
    bool Ended() const { return ended; }

private:
    MusicStem() = default;
    bool Refill(size_t wantedFrames); // false at the end of the file
    // Converts stereo frames at the file's rate onto the end of stereo; last: the file's end,
    // so the converter hands out what it still holds.
    bool Resample(const float* frames, size_t count, bool last);

    sf_private_tag* file = nullptr;
    // Null when the file has the device's rate. It keeps its phase from one buffer to the
    // next, so a resampled stem never drifts from the others by a sample.
    SRC_STATE_tag* resampler = nullptr;
    double ratio = 1.0; // device frames per file frame
    int channels = 0;
    std::vector<float> decoded; // file frames, interleaved
    std::vector<float> converted; // decoded frames as stereo, at the file's rate
    std::vector<float> stereo;  // ready at the device's rate
    size_t readyOffset = 0;     // floats of stereo already used
    bool fileDone = false;
    bool ended = false;
};

} // namespace platform
