#pragma once
// The generated data folder the content tests look at, and small readers for its files.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace content {

inline std::filesystem::path DataFolder() { return BARDWYN_DATA_DIR; }

// The data folder is built with the game unless the build was configured without it.
inline bool DataFolderBuilt() { return std::filesystem::exists(DataFolder() / "Scripts"); }

inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The text lines of a file, line breaks (and a carriage return before them) removed.
inline std::vector<std::string> ReadLines(const std::filesystem::path& path)
{
    std::ifstream file(path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

struct WavSound {
    bool pcm16 = false;
    int channels = 0;
    int sampleRate = 0;
    std::vector<float> samples; // the first channel, -1..1

    double Seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

// Reads a RIFF wave file; chunks are bounded by the file.
inline WavSound ReadWav(const std::filesystem::path& path)
{
    const std::string bytes = ReadBytes(path);
    auto u16 = [&](size_t at) { return static_cast<unsigned>(static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8); };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    WavSound wav;
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return wav;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const size_t size = std::min<size_t>(u32(at + 4), bytes.size() - at - 8);
        if (id == "fmt " && size >= 16) {
            wav.pcm16 = u16(at + 8) == 1 && u16(at + 22) == 16;
            wav.channels = static_cast<int>(u16(at + 10));
            wav.sampleRate = static_cast<int>(u32(at + 12));
        } else if (id == "data" && wav.pcm16 && wav.channels > 0) {
            const size_t frame = 2u * wav.channels;
            for (size_t i = 0; i + frame <= size; i += frame)
                wav.samples.push_back(static_cast<std::int16_t>(u16(at + 8 + i)) / 32768.0f);
        }
        at += 8 + size + (size & 1);
    }
    return wav;
}

} // namespace content
