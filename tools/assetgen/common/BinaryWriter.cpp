/*
 * Builds a file in memory, low byte first, and writes it in one go. The wider number writers all
 * end in U8, and both Save and WriteTextFile go through WriteFile.
 */
#include "common/BinaryWriter.h"

#include <cstring>
#include <fstream>
#include <stdexcept>

void BinaryWriter::U16(std::uint16_t value)
{
    U8(static_cast<std::uint8_t>(value));
    U8(static_cast<std::uint8_t>(value >> 8));
}

void BinaryWriter::U32(std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        U8(static_cast<std::uint8_t>(value >> shift));
}

void BinaryWriter::F32(float value)
{
    // Copies the bit pattern; a cast would convert the value to an integer instead.
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    U32(bits);
}

void BinaryWriter::FixedText(const std::string& text, size_t size)
{
    // The extra byte keeps room for the closing NUL. Text "abc" in a field of 8 gives three
    // characters and five zeros; four characters in a field of 4 throw before anything is added.
    if (text.size() + 1 > size)
        throw std::runtime_error("text does not fit its field: " + text);
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    Zeros(size - text.size());
}

void BinaryWriter::Save(const std::filesystem::path& path) const { WriteFile(path, bytes_); }

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

void WriteTextFile(const std::filesystem::path& path, const std::string& text)
{
    WriteFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}
