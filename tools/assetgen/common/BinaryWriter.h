#pragma once
// Little-endian file builder for the game's binary formats (32-bit integers, IEEE floats,
// fixed-size zero-padded text fields), saved in one go.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class BinaryWriter {
public:
    void U8(std::uint8_t value) { bytes_.push_back(value); }
    void U16(std::uint16_t value);
    void U32(std::uint32_t value);
    void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
    void F32(float value);
    // `text` zero-padded to exactly `size` bytes; throws when it does not fit with its NUL.
    void FixedText(const std::string& text, size_t size);
    void Zeros(size_t count) { bytes_.insert(bytes_.end(), count, 0); }
    void Bytes(const std::vector<std::uint8_t>& data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }

    const std::vector<std::uint8_t>& Data() const { return bytes_; }
    void Save(const std::filesystem::path& path) const;

private:
    std::vector<std::uint8_t> bytes_;
};

// Writes `bytes` (or text) to `path`, creating its folders; throws on failure.
void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
void WriteTextFile(const std::filesystem::path& path, const std::string& text);
