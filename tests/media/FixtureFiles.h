#pragma once
// Byte-by-byte fixtures of the media tests and the temporary files that hold them.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fixtures {

using Bytes = std::vector<unsigned char>;

inline void PutU16(Bytes& b, size_t at, uint32_t v)
{
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}

inline void PutU32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// A file in a per-process temporary folder, removed with the object.
class TempFile {
public:
    TempFile(const std::string& name, const Bytes& bytes)
        : path(std::filesystem::temp_directory_path() / ("bardwyn-media-" + std::to_string(::getpid()) + "-" + name))
    {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }
    ~TempFile() { std::filesystem::remove(path); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    std::string Path() const { return path.string(); }

private:
    std::filesystem::path path;
};

} // namespace fixtures
