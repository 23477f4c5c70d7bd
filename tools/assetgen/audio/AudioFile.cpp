/*
 * Turns a clip of float samples into the bytes of a sound file and writes them to disk. The path's
 * extension picks one of three encoders, each of which clamps the samples, builds the entire file
 * in memory and returns it as a string. Only then are the folders made and the file opened, so a
 * failing encoder leaves an existing file untouched. A clip counts as stereo when its right
 * channel is not empty, and that channel must then be as long as the left.
 */
#include "audio/AudioFile.h"

#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>

namespace audio {
namespace {

constexpr float kOggQuality = 0.1f; // about 80 kbit/s for stereo music
constexpr int kMp3Quality = 7;      // LAME's fast, good-enough algorithm choice
constexpr int kMp3StereoKbps = 128;
constexpr int kMp3MonoKbps = 64;

// Without this a loud sample would wrap round in 16 bits: 1.2 * 32767 is 39320, which would be
// stored as -26216.
float Clamp(float s) { return std::clamp(s, -1.0f, 1.0f); }

// Writes the low byte first, as WAV requires, whatever the byte order of the machine: 0x1234
// becomes 34 12.
void Put16(std::string& out, uint32_t v)
{
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
}

void Put32(std::string& out, uint32_t v)
{
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

std::string EncodeWav(const AudioClip& clip)
{
    const uint32_t channels = clip.Stereo() ? 2 : 1;
    const uint32_t frames = static_cast<uint32_t>(clip.left.size());
    const uint32_t dataBytes = frames * channels * 2;
    std::string out = "RIFF";
    // The RIFF size leaves out the first 8 bytes. The 36 are "WAVE" (4), the format chunk (8 + 16)
    // and the data chunk's header (8).
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, channels);
    Put32(out, kSampleRate);
    // Bytes per second; the next field is the bytes per frame, 4 for stereo and 2 for mono.
    Put32(out, kSampleRate * channels * 2);
    Put16(out, channels * 2);
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    out.reserve(out.size() + dataBytes);
    for (uint32_t i = 0; i < frames; ++i)
        for (uint32_t c = 0; c < channels; ++c) {
            const float s = Clamp(c == 0 ? clip.left[i] : clip.right[i]);
            // Scaling by 32767 keeps both ends in range: 1 gives 32767 and -1 gives -32767. The
            // cast through int16_t keeps the two's complement bits, so -1 is stored as ff ff.
            Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767.0f))));
        }
    return out;
}

std::string EncodeOgg(const AudioClip& clip)
{
    const int channels = clip.Stereo() ? 2 : 1;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, kSampleRate, kOggQuality) != 0)
        throw std::runtime_error("vorbis encoder set-up failed");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x42617264); // fixed serial number: identical output every build

    std::string out;
    auto appendPage = [&out](const ogg_page& page) {
        out.append(reinterpret_cast<const char*>(page.header), page.header_len);
        out.append(reinterpret_cast<const char*>(page.body), page.body_len);
    };
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // Forces the three header packets out now, because Vorbis audio has to begin on a fresh page.
    while (ogg_stream_flush(&stream, &page) != 0)
        appendPage(page);

    constexpr int chunk = 4096;
    const int frames = static_cast<int>(clip.left.size());
    // Runs one round past the samples to signal the end. For 10000 frames the counts are 4096,
    // 4096, 1808 and then -2288, which ends the stream; an empty clip does so in its first round.
    for (int start = 0;; start += chunk) {
        const int count = std::min(chunk, frames - start);
        if (count <= 0) {
            vorbis_analysis_wrote(&dsp, 0); // end of stream
        } else {
            // The encoder lends one array per channel, and must be told afterwards how many
            // samples were really filled in.
            float** buffer = vorbis_analysis_buffer(&dsp, count);
            for (int i = 0; i < count; ++i) {
                buffer[0][i] = Clamp(clip.left[start + i]);
                if (channels == 2)
                    buffer[1][i] = Clamp(clip.right[start + i]);
            }
            vorbis_analysis_wrote(&dsp, count);
        }
        // A chunk may complete no block or several, so everything ready is drained before the next
        // one goes in. Pages come out here only once they are full.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    appendPage(page);
            }
        }
        if (count <= 0)
            break;
    }
    while (ogg_stream_flush(&stream, &page) != 0)
        appendPage(page);

    // Cleared in the reverse order of set-up, since the block refers to the encoder state and that
    // state to the info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::string EncodeMp3(const AudioClip& clip)
{
    const int channels = clip.Stereo() ? 2 : 1;
    lame_global_flags* lame = lame_init();
    if (!lame)
        throw std::runtime_error("mp3 encoder set-up failed");
    lame_set_in_samplerate(lame, kSampleRate);
    // Fixed explicitly, because LAME may otherwise choose a lower output rate to suit the bit
    // rate.
    lame_set_out_samplerate(lame, kSampleRate);
    lame_set_num_channels(lame, channels);
    lame_set_mode(lame, channels == 2 ? JOINT_STEREO : MONO);
    lame_set_brate(lame, channels == 2 ? kMp3StereoKbps : kMp3MonoKbps);
    lame_set_quality(lame, kMp3Quality);
    lame_set_bWriteVbrTag(lame, 1); // the info frame carries encoder delay and padding
    // Applies the settings above, so they all have to be made before it.
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        throw std::runtime_error("mp3 encoder parameters rejected");
    }
    // For a mono clip the right copy stays empty, and the second transform has nothing to do.
    std::vector<float> left(clip.left.size()), right(clip.Stereo() ? clip.right.size() : 0);
    std::transform(clip.left.begin(), clip.left.end(), left.begin(), Clamp);
    std::transform(clip.right.begin(), clip.right.end(), right.begin(), Clamp);

    const int frames = static_cast<int>(left.size());
    // LAME's worst case for one call is 1.25 bytes per sample plus 7200; the rest leaves room for
    // the flush. One second at 44100 Hz would get 78709 bytes.
    std::vector<unsigned char> buffer(static_cast<size_t>(frames * 1.25 + 7200 + 16384));
    int written = lame_encode_buffer_ieee_float(lame, left.data(), channels == 2 ? right.data() : nullptr, frames,
                                                buffer.data(), static_cast<int>(buffer.size()));
    if (written < 0) {
        lame_close(lame);
        throw std::runtime_error("mp3 encoding failed");
    }
    const int flushed = lame_encode_flush(lame, buffer.data() + written, static_cast<int>(buffer.size()) - written);
    // The flush delivers samples held back for an unfinished frame. A negative result adds
    // nothing, so the bytes already encoded are kept.
    written += std::max(flushed, 0);
    std::string out(reinterpret_cast<const char*>(buffer.data()), written);
    // The first frame was a placeholder; the finished info frame replaces it.
    unsigned char tag[8192];
    const size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
    // A size of 0 means there is no info frame to put in. The replacement has the same length as
    // what it covers, so the frames behind it do not move.
    if (tagSize > 0 && tagSize <= out.size())
        out.replace(0, tagSize, reinterpret_cast<const char*>(tag), tagSize);
    lame_close(lame);
    return out;
}

} // namespace

void WriteAudioFile(const std::filesystem::path& path, const AudioClip& clip)
{
    // The comparison is case-sensitive and includes the dot, so ".WAV" is refused.
    const std::string extension = path.extension().string();
    std::string bytes;
    if (extension == ".wav")
        bytes = EncodeWav(clip);
    else if (extension == ".ogg")
        bytes = EncodeOgg(clip);
    else if (extension == ".mp3")
        bytes = EncodeMp3(clip);
    else
        throw std::runtime_error("no encoder for " + path.string());
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file that could not be opened also fails here, so one test covers both opening and
    // writing.
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace audio
