#pragma once
// Long mono audio files of any format libsndfile writes (flac, ogg vorbis, opus, wav), made a
// chunk at a time from a function of the frame, so that a ten-minute stem is never held whole.
#include <sndfile.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace fixtures {

// format: SF_FORMAT_FLAC | SF_FORMAT_PCM_16, SF_FORMAT_OGG | SF_FORMAT_VORBIS, ... False when
// the file cannot be written.
template <typename SampleOfFrame>
bool WriteSoundFile(const std::string& path, int format, int rate, size_t frames, SampleOfFrame sampleOf)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    std::vector<float> chunk(8192);
    bool ok = true;
    for (size_t first = 0; first < frames && ok; first += chunk.size()) {
        const size_t count = std::min(chunk.size(), frames - first);
        for (size_t i = 0; i < count; ++i)
            chunk[i] = sampleOf(first + i);
        ok = sf_writef_float(file, chunk.data(), static_cast<sf_count_t>(count)) == static_cast<sf_count_t>(count);
    }
    return sf_close(file) == 0 && ok;
}

} // namespace fixtures
