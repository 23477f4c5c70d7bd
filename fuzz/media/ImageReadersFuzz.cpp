// The Targa and bitmap readers on arbitrary bytes. Every buffer they return is read as far
// as the upload will read it, so a buffer shorter than its header promises shows up.
// Inputs whose first byte is odd are read as they are; the others become a header with
// small dimensions built from the next bytes, followed by the rest of the input, so that
// the bounds of the pixel data are reached without a seed corpus.
#include "media/ImageReaders.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

volatile unsigned char g_sink;

void ReadAll(const PixelBuffer& pixels, size_t bytes)
{
    unsigned char sum = 0;
    for (size_t i = 0; i < bytes; ++i)
        sum = static_cast<unsigned char>(sum + pixels[i]);
    g_sink = sum;
}

size_t BytesPerPixel(GLenum pixelFormat)
{
    switch (pixelFormat) {
    case GL_LUMINANCE: return 1;
    case GL_BGRA_EXT: return 4;
    default: return 3;
    }
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

constexpr size_t kParameterBytes = 8;

std::vector<uint8_t> ShapedTarga(const uint8_t* p, const uint8_t* rest, size_t restSize)
{
    std::vector<uint8_t> file(18, 0);
    file[12] = p[1] % 64;
    file[14] = p[2] % 64;
    const uint8_t depths[] = {8, 24, 32, p[3]};
    file[16] = depths[p[3] % 4];
    file.insert(file.end(), rest, rest + restSize);
    return file;
}

std::vector<uint8_t> ShapedBitmap(const uint8_t* p, const uint8_t* rest, size_t restSize)
{
    std::vector<uint8_t> file(54, 0);
    file[0] = 'B';
    file[1] = 'M';
    Put32(file, 10, 50u + p[4] % 16);                                  // a few below 54 too
    Put32(file, 18, static_cast<uint32_t>(p[5] % 64 - 4));             // 0 and negative widths
    Put32(file, 22, static_cast<uint32_t>(static_cast<int8_t>(p[6]))); // top-down ones too
    file[28] = p[7] % 4 == 0 ? p[7] : 24;
    Put32(file, 34, p[7] % 2 ? 0u : p[1] * 4u);
    file.insert(file.end(), rest, rest + restSize);
    return file;
}

void Decode(const uint8_t* data, size_t size)
{
    int width = 0, height = 0;
    GLint internalFormat = 0;
    GLenum pixelFormat = 0;
    if (PixelBuffer tga = DecodeTGA(data, size, width, height, internalFormat, pixelFormat)) {
        if (width <= 0 || height <= 0)
            __builtin_trap();
        ReadAll(tga, static_cast<size_t>(width) * static_cast<size_t>(height) * BytesPerPixel(pixelFormat));
    }
    if (PixelBuffer bmp = DecodeBMP(data, size, width, height)) {
        if (width <= 0 || height <= 0)
            __builtin_trap();
        const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) / 4 * 4; // unpack alignment 4
        ReadAll(bmp, rowBytes * static_cast<size_t>(height));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kParameterBytes || data[0] % 2 == 1) {
        Decode(data, size);
        return 0;
    }
    const uint8_t* rest = data + kParameterBytes;
    const size_t restSize = size - kParameterBytes;
    const std::vector<uint8_t> targa = ShapedTarga(data, rest, restSize);
    Decode(targa.data(), targa.size());
    const std::vector<uint8_t> bitmap = ShapedBitmap(data, rest, restSize);
    Decode(bitmap.data(), bitmap.size());
    return 0;
}
