#pragma once
// Picture files written byte by byte for the reader and upload tests.
#include "media/FixtureFiles.h"

#include <cstdint>
#include <vector>

namespace fixtures {

// An uncompressed Targa: 18-byte header, then the pixel bytes as given.
inline Bytes Targa(int width, int height, int bits, const Bytes& pixels)
{
    Bytes b(18, 0);
    b[2] = bits == 8 ? 3 : 2; // grey or true colour
    PutU16(b, 12, static_cast<uint32_t>(width));
    PutU16(b, 14, static_cast<uint32_t>(height));
    b[16] = static_cast<unsigned char>(bits);
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

struct BitmapHeader {
    int32_t width;
    int32_t height;
    uint16_t bitCount = 24;
    uint32_t sizeImage = 0;
    uint32_t offBits = 54;
};

// A bitmap: file header, 40-byte info header, zeros up to offBits, then the pixel bytes.
inline Bytes Bitmap(const BitmapHeader& h, const Bytes& pixels)
{
    Bytes b(h.offBits >= 54 ? h.offBits : 54, 0);
    b[0] = 'B';
    b[1] = 'M';
    PutU32(b, 2, static_cast<uint32_t>(h.offBits + pixels.size()));
    PutU32(b, 10, h.offBits);
    PutU32(b, 14, 40);
    PutU32(b, 18, static_cast<uint32_t>(h.width));
    PutU32(b, 22, static_cast<uint32_t>(h.height));
    PutU16(b, 26, 1);
    PutU16(b, 28, h.bitCount);
    PutU32(b, 34, h.sizeImage);
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

// Bytes that look like noise, the same for the same seed.
inline Bytes Noise(size_t count, unsigned seed)
{
    Bytes bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<unsigned char>((i * 2654435761u + seed * 40503u) >> 13);
    return bytes;
}

} // namespace fixtures
