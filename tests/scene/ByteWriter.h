#pragma once
// Builds binary asset fixtures byte by byte, little-endian, as the readers expect them.
#include "scene/Matrix4.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace scenetest {

class ByteWriter {
public:
    ByteWriter& U32(uint32_t value) { return Raw(&value, 4); }
    ByteWriter& I32(int32_t value) { return Raw(&value, 4); }
    ByteWriter& F32(float value) { return Raw(&value, 4); }
    ByteWriter& Vec(const Vec3& v) { return Raw(&v, sizeof v); }
    ByteWriter& Matrix(const Matrix4& m) { return Raw(m.m, sizeof m.m); }
    // text padded with zeros to size bytes (no terminator when it fills the field)
    ByteWriter& Text(const std::string& text, size_t size)
    {
        std::vector<char> field(size, '\0');
        std::memcpy(field.data(), text.data(), std::min(text.size(), size));
        return Raw(field.data(), size);
    }
    ByteWriter& Zeros(size_t count)
    {
        bytes.insert(bytes.end(), count, 0);
        return *this;
    }
    ByteWriter& Raw(const void* data, size_t size)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), p, p + size);
        return *this;
    }

    const std::vector<unsigned char>& Bytes() const { return bytes; }
    std::vector<unsigned char> Prefix(size_t size) const { return {bytes.begin(), bytes.begin() + size}; }
    size_t Size() const { return bytes.size(); }

private:
    std::vector<unsigned char> bytes;
};

inline Matrix4 Translation(float x, float y, float z)
{
    Matrix4 m;
    m.SetTranslation(x, y, z);
    return m;
}

// Writes bytes to path (creating its folders); tests use paths under a temporary folder.
inline void WriteFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes)
{
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

} // namespace scenetest
