/*
 * Has espeak-ng speak each line into a wav, reads that back, trims and resamples it, and appends
 * it to one growing mono buffer. The buffer's length is the clock: line and scene times are read
 * from it as the parts are added. Echo and levelling run last over the whole buffer and keep its
 * length, so the times stay valid for the file that is written.
 */
#include "story/Narration.h"

#include "audio/AudioFile.h"
#include "audio/Reverb.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace story {
namespace {

// A warm, unhurried storyteller.
constexpr const char* kVoice = "en-gb-x-rp";
constexpr int kWordsPerMinute = 138;
constexpr int kPitch = 38;

constexpr double kLeadIn = 0.4;     // silence before the first word
constexpr double kLinePause = 0.35; // between two lines of one scene, about espeak-ng's own pause after a sentence
constexpr double kScenePause = 0.8; // between two scenes' texts
constexpr double kRingOut = 0.6;    // after the last word, so the room's echo can fade
constexpr float kSilence = 0.004f;  // espeak-ng's padding is below this

// Keeps a path with spaces together as one argument of the shell command.
std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Little-endian: the bytes 44 AC 00 00 (hex) give 44100. Each char goes through uint8_t because a
// negative char would otherwise spread its sign over the higher bytes. The caller must make sure
// that four bytes are there.
std::uint32_t Read32(const std::string& bytes, size_t at)
{
    return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint8_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 3])) << 24;
}

std::uint16_t Read16(const std::string& bytes, size_t at)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

// One line as read back: mono samples from -1 to just under 1, at espeak-ng's own rate.
struct Speech {
    audio::Samples samples;
    int sampleRate = 0;
};

// espeak-ng writes 16-bit mono PCM; its data chunk may claim more than the file holds when
// it streamed, so the chunk is bounded by the file.
Speech ReadSpeechWav(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        throw std::runtime_error("espeak-ng wrote no wav file: " + path.string());
    Speech speech;
    // Walks the chunks after the 12-byte RIFF header; each has a 4-byte id and a 4-byte size
    // before its content.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        // The loop condition keeps the subtraction from wrapping below zero. A chunk at 36 in a
        // file of 1044 bytes gets at most 1000 bytes, whatever it claims.
        const size_t size = std::min<size_t>(Read32(bytes, at + 4), bytes.size() - at - 8);
        if (id == "fmt " && size >= 16) {
            // Format 1 (PCM), one channel, 16 bits: the sample loop below reads nothing else
            // correctly.
            if (Read16(bytes, at + 8) != 1 || Read16(bytes, at + 10) != 1 || Read16(bytes, at + 22) != 16)
                throw std::runtime_error("espeak-ng wrote an unexpected sample format");
            speech.sampleRate = static_cast<int>(Read32(bytes, at + 12));
        } else if (id == "data") {
            for (size_t i = 0; i + 1 < size; i += 2)
                speech.samples.push_back(static_cast<std::int16_t>(Read16(bytes, at + 8 + i)) / 32768.0f);
        }
        // RIFF pads chunks to an even length, so a chunk of 5 bytes is followed by one filler
        // byte.
        at += 8 + size + (size & 1);
    }
    // Resampled divides by a step made from this rate, so a rate of 0 must not get past here.
    if (speech.sampleRate <= 0 || speech.samples.empty())
        throw std::runtime_error("espeak-ng wrote an empty narration: " + path.string());
    return speech;
}

audio::Samples Trimmed(const audio::Samples& samples)
{
    auto loud = [](float s) { return std::abs(s) > kSilence; };
    const auto first = std::find_if(samples.begin(), samples.end(), loud);
    // base() of the reverse search is one past the last loud sample. If nothing is loud, first is
    // the end and last the beginning, and the result is empty.
    const auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base();
    return first < last ? audio::Samples(first, last) : audio::Samples();
}

// Linear interpolation onto the pack's sample rate (speech has little above 8 kHz).
audio::Samples Resampled(const audio::Samples& samples, int fromRate)
{
    if (samples.empty())
        return {};
    const double step = static_cast<double>(fromRate) / audio::kSampleRate;
    // With a step of 0.5, 5 samples become 4 / 0.5 + 1 = 9, the last one falling on source sample
    // 4. The subtraction needs the check for empty input above.
    const size_t count = static_cast<size_t>((samples.size() - 1) / step) + 1;
    audio::Samples out(count);
    for (size_t i = 0; i < count; ++i) {
        const double at = i * step;
        const size_t index = static_cast<size_t>(at);
        const float next = index + 1 < samples.size() ? samples[index + 1] : samples[index];
        out[i] = samples[index] + static_cast<float>(at - index) * (next - samples[index]);
    }
    return out;
}

audio::Samples Speak(const std::string& text, const std::filesystem::path& scratch, int index)
{
    const auto textFile = scratch / ("scene" + std::to_string(index) + ".txt");
    const auto wavFile = scratch / ("scene" + std::to_string(index) + ".wav");
    // The text travels in a file, so quotes and other shell characters in a line never reach the
    // command. The temporary stream closes at the end of this statement, before espeak-ng opens
    // the file.
    std::ofstream(textFile) << text << '\n';
    const std::string command = std::string("espeak-ng -v ") + kVoice + " -s " + std::to_string(kWordsPerMinute) + " -p " +
                                std::to_string(kPitch) + " -f " + Quoted(textFile) + " -w " + Quoted(wavFile);
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("espeak-ng failed on: " + text);
    const Speech speech = ReadSpeechWav(wavFile);
    return Resampled(Trimmed(speech.samples), speech.sampleRate);
}

// A touch of a wooden hall around the voice, mixed back to mono and levelled.
audio::Samples InTheHall(const audio::Samples& dry)
{
    // The output is as long as the input, so an echo survives at the end only within the silence
    // that SpeakNarration appends there.
    audio::Samples left(dry.size(), 0.0f), right(dry.size(), 0.0f);
    audio::Reverb(0.45f, 0.6f).Process(dry, left, right);
    audio::Samples mixed(dry.size());
    float peak = 0;
    for (size_t i = 0; i < dry.size(); ++i) {
        mixed[i] = dry[i] + 0.12f * (left[i] + right[i]);
        peak = std::max(peak, std::abs(mixed[i]));
    }
    // One factor for the whole narration keeps the lines' relative loudness: a peak of 0.6 scales
    // everything by 1.5. Pure silence is left alone, as it would divide by zero.
    if (peak > 0)
        for (float& s : mixed)
            s *= 0.9f / peak;
    return mixed;
}

} // namespace

void RequireSpeechSynthesiser()
{
    if (std::system("espeak-ng --version >/dev/null 2>&1") != 0)
        throw std::runtime_error("espeak-ng is not installed; it speaks the act and finale narrations at build time "
                                 "(install the espeak-ng package)");
}

NarrationTiming SpeakNarration(const std::vector<std::vector<std::string>>& sceneLines, const std::filesystem::path& soundFile,
                               const std::filesystem::path& scratchFolder)
{
    std::filesystem::create_directories(scratchFolder);
    NarrationTiming timing;
    audio::Samples voice(audio::ToSamples(kLeadIn), 0.0f);
    const auto seconds = [](size_t samples) { return static_cast<double>(samples) / audio::kSampleRate; };
    int spoken = 0;
    for (size_t scene = 0; scene < sceneLines.size(); ++scene) {
        // The first scene also counts the lead-in, so the scene lengths add up to the whole sound:
        // 0.4 s of lead-in, 2 s of speech and the 0.8 s pause make 3.2 s.
        const size_t sceneStart = scene == 0 ? 0 : voice.size();
        const std::vector<std::string>& lines = sceneLines[scene];
        for (size_t line = 0; line < lines.size(); ++line) {
            if (line > 0)
                voice.resize(voice.size() + audio::ToSamples(kLinePause), 0.0f);
            const audio::Samples words = Speak(lines[line], scratchFolder, spoken++);
            // Must come before the insert, while the buffer's length is still the line's start.
            timing.lines.push_back({lines[line], seconds(voice.size()), seconds(voice.size() + words.size())});
            voice.insert(voice.end(), words.begin(), words.end());
        }
        voice.resize(voice.size() + audio::ToSamples(scene + 1 < sceneLines.size() ? kScenePause : kRingOut), 0.0f);
        timing.sceneSeconds.push_back(seconds(voice.size() - sceneStart));
    }
    // Removes the folder with everything in it, so nothing else may be kept there.
    std::filesystem::remove_all(scratchFolder);
    audio::AudioClip clip;
    clip.left = InTheHall(voice);
    timing.totalSeconds = clip.Seconds();
    audio::WriteAudioFile(soundFile, clip);
    return timing;
}

} // namespace story
