/*
 * Streams one audio file through three buffers: file frames in decoded, the same frames as stereo
 * in converted, and device-rate frames in stereo. MixInto consumes from the last and calls Refill
 * when it runs short; Refill decodes and, if the rates differ, passes the frames through Resample.
 * fileDone stops the decoding, while ended is set only once the ready frames run out too. Rewind
 * clears both.
 */
#include "platform/MusicStem.h"

#include "platform/FileSystem.h"

#include <samplerate.h>
#include <sndfile.h>

#include <algorithm>

namespace platform {
namespace {
constexpr size_t kDecodeFrames = 2048;
constexpr int kLargestChannelCount = 64;
} // namespace

std::unique_ptr<MusicStem> MusicStem::Open(std::string_view path, int deviceRate, std::string& reason)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(NativePath(path).c_str(), SFM_READ, &info);
    if (!file) {
        reason = sf_strerror(nullptr);
        return nullptr;
    }
    // The stem owns the file from here on, so each early return below closes it through the
    // destructor.
    std::unique_ptr<MusicStem> stem(new MusicStem);
    stem->file = file;
    if (info.channels < 1 || info.channels > kLargestChannelCount || info.samplerate < 1000 || info.samplerate > 384000) {
        reason = "unsupported channel count or sample rate";
        return nullptr;
    }
    stem->channels = info.channels;
    if (info.samplerate != deviceRate) {
        int error = 0;
        // Two channels whatever the file has, because Refill makes the frames stereo before
        // resampling.
        stem->resampler = src_new(SRC_SINC_FASTEST, 2, &error);
        if (!stem->resampler) {
            reason = src_strerror(error);
            return nullptr;
        }
        // A 44100 Hz file on a 48000 Hz device gives a ratio of about 1.088.
        stem->ratio = static_cast<double>(deviceRate) / info.samplerate;
    }
    // A file that opens but yields no sample at all is as unplayable as one that does not open.
    if (!stem->Refill(1)) {
        reason = "no audio samples could be decoded";
        return nullptr;
    }
    return stem;
}

MusicStem::~MusicStem()
{
    if (resampler)
        src_delete(resampler);
    if (file)
        sf_close(file);
}

bool MusicStem::Refill(size_t wantedFrames)
{
    // Drop what has been used, keep what has not.
    stereo.erase(stereo.begin(), stereo.begin() + static_cast<std::ptrdiff_t>(readyOffset));
    readyOffset = 0;
    // Tests the frames ready rather than those decoded, since the converter can take input and
    // give no output yet.
    while (stereo.size() / 2 < wantedFrames && !fileDone) {
        decoded.resize(kDecodeFrames * static_cast<size_t>(channels));
        const sf_count_t got = sf_readf_float(file, decoded.data(), static_cast<sf_count_t>(kDecodeFrames));
        if (got <= 0)
            fileDone = true; // the end, or damage: either way no more samples come
        std::vector<float>& frames = converted;
        // A failed read leaves zero frames here, but Resample still runs with last set to drain
        // the converter.
        frames.resize(static_cast<size_t>(std::max<sf_count_t>(got, 0)) * 2);
        for (size_t i = 0; i < frames.size() / 2; ++i) {
            const float* in = &decoded[i * static_cast<size_t>(channels)];
            // Mono goes to both sides; channels past the second are dropped.
            frames[2 * i] = in[0];
            frames[2 * i + 1] = channels > 1 ? in[1] : in[0];
        }
        if (!resampler) {
            stereo.insert(stereo.end(), frames.begin(), frames.end());
            continue;
        }
        if (!Resample(frames.data(), frames.size() / 2, fileDone))
            fileDone = true; // a converter error ends the stem as damage does
    }
    return !stereo.empty();
}

bool MusicStem::Resample(const float* frames, size_t count, bool last)
{
    SRC_DATA data{};
    data.src_ratio = ratio;
    data.end_of_input = last ? 1 : 0;
    for (;;) {
        // The extra 64 keeps room above zero when count is 0 during draining; 2048 frames at ratio
        // 2 get room for 4160.
        const size_t room = static_cast<size_t>(static_cast<double>(count) * ratio) + 64;
        const size_t old = stereo.size();
        stereo.resize(old + room * 2);
        data.data_in = frames;
        data.input_frames = static_cast<long>(count);
        // Taken after the resize, which may have moved the storage.
        data.data_out = stereo.data() + old;
        data.output_frames = static_cast<long>(room);
        const int error = src_process(resampler, &data);
        // Cuts the buffer back to what was written, so no padding is heard as silence.
        stereo.resize(old + (error == 0 ? static_cast<size_t>(data.output_frames_gen) * 2 : 0));
        // Input left over with nothing read or written would loop for ever, so it counts as an
        // error.
        if (error != 0 || (data.input_frames_used == 0 && data.output_frames_gen == 0 && count > 0))
            return false;
        frames += data.input_frames_used * 2;
        count -= static_cast<size_t>(data.input_frames_used);
        // At the end the converter is drained until it has nothing left.
        if (count == 0 && (!last || data.output_frames_gen == 0))
            return true;
    }
}

size_t MusicStem::MixInto(float* out, size_t frames, float gain)
{
    if (ended)
        return 0;
    if (stereo.size() - readyOffset < frames * 2)
        Refill(frames);
    const size_t have = std::min(frames, (stereo.size() - readyOffset) / 2);
    const float* in = stereo.data() + readyOffset;
    for (size_t i = 0; i < have * 2; ++i)
        out[i] += gain * in[i];
    readyOffset += have * 2;
    // Refill has already tried to meet the request, so a shortfall means the file is done.
    if (have < frames)
        ended = true;
    return have;
}

void MusicStem::Rewind()
{
    sf_seek(file, 0, SEEK_SET);
    // Clears the converter's history and end-of-input state, or the old place would bleed into the
    // start.
    if (resampler)
        src_reset(resampler);
    stereo.clear();
    readyOffset = 0;
    fileDone = false;
    ended = false;
}

} // namespace platform
