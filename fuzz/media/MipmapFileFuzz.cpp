// The mipmap file reader on arbitrary bytes. Levels it accepts are read to their end, so a
// file shorter than it says shows up. Inputs whose first byte is odd are read as the file of a
// picture shaped by their next bytes; the others become a whole file for such a picture with
// the rest of the input written over it from a chosen offset and cut at a chosen length, so
// that checks after the header are reached without a seed corpus.
#include "media/MipmapChain.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

volatile unsigned char g_sink;

constexpr size_t kParameterBytes = 8;

struct Shape {
    int width, height, bytesPerPixel;
    std::vector<unsigned char> pixels;
};

Shape ShapeOf(const uint8_t* p)
{
    Shape shape{p[1] % 40 + 1, p[2] % 40 + 1, p[3] % 4 + 1, {}};
    shape.pixels.resize(static_cast<size_t>(shape.width * shape.height * shape.bytesPerPixel));
    for (size_t i = 0; i < shape.pixels.size(); ++i)
        shape.pixels[i] = static_cast<unsigned char>(i * 31 + p[4]);
    return shape;
}

void Find(const std::vector<unsigned char>& file, const Shape& shape)
{
    const unsigned char* levels =
        FindMipmapLevels(file.data(), file.size(), shape.pixels.data(), shape.width, shape.height, shape.bytesPerPixel);
    if (!levels)
        return;
    size_t bytes = 0;
    for (const MipmapLevelSize& level : MipmapLevelSizes(shape.width, shape.height))
        bytes += static_cast<size_t>(level.width * level.height * shape.bytesPerPixel);
    if (levels < file.data() || levels + bytes > file.data() + file.size())
        __builtin_trap();
    unsigned char sum = 0;
    for (size_t i = 0; i < bytes; ++i)
        sum = static_cast<unsigned char>(sum + levels[i]);
    g_sink = sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kParameterBytes)
        return 0;
    const Shape shape = ShapeOf(data);
    const uint8_t* rest = data + kParameterBytes;
    const size_t restSize = size - kParameterBytes;
    if (data[0] % 2 == 1) {
        Find(std::vector<unsigned char>(rest, rest + restSize), shape);
        return 0;
    }
    std::vector<unsigned char> file =
        EncodeMipmapFile(shape.pixels.data(), shape.width, shape.height, shape.bytesPerPixel,
                         MakeMipmapLevels(shape.pixels.data(), shape.width, shape.height, shape.bytesPerPixel));
    const size_t at = std::min<size_t>(data[5] * 4u, file.size());
    file.resize(std::max(file.size(), at + restSize));
    std::copy(rest, rest + restSize, file.begin() + static_cast<std::ptrdiff_t>(at));
    if (data[6] % 2 == 1)
        file.resize(file.size() - std::min<size_t>(file.size(), data[7]));
    Find(file, shape);
    return 0;
}
