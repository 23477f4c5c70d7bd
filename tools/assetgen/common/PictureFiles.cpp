/*
 * Encodes pictures as Targa or bitmap files: the header fields go into a BinaryWriter in file
 * order, the pixels follow and the buffer is saved. Both writers start at the last row because the
 * files store the bottom row first. WriteTarga collects its pixel bytes in a separate vector, as
 * the mipmap levels are made from exactly the bytes that went into the picture file.
 */
#include "common/PictureFiles.h"

#include "common/BinaryWriter.h"
#include "media/MipmapChain.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {
std::uint8_t Channel(float value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }
} // namespace

void WriteTarga(const std::filesystem::path& path, const Image& image, int bitsPerPixel)
{
    if (bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32)
        throw std::runtime_error("unsupported Targa depth");
    BinaryWriter out;
    out.U8(0);                                  // no ID field
    out.U8(0);                                  // no colour map
    out.U8(bitsPerPixel == 8 ? 3 : 2);          // uncompressed grey or true colour
    out.Zeros(5);                               // colour map: first entry, length, entry size
    out.U16(0);                                 // x origin
    out.U16(0);                                 // y origin
    // The size fields have 16 bits, so neither side may exceed 65535.
    out.U16(static_cast<std::uint16_t>(image.Width()));
    out.U16(static_cast<std::uint16_t>(image.Height()));
    out.U8(static_cast<std::uint8_t>(bitsPerPixel));
    out.U8(bitsPerPixel == 32 ? 8 : 0);         // alpha bits; origin bottom left
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<size_t>(image.Width()) * image.Height() * (bitsPerPixel / 8));
    for (int y = image.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.Width(); ++x) {
            const Color& c = image.At(x, y);
            if (bitsPerPixel == 8) {
                // Weighted brightness; the weights add up to 1, so white stays 255. Alpha is not
                // stored at this depth.
                pixels.push_back(Channel(0.299f * c.r + 0.587f * c.g + 0.114f * c.b));
                continue;
            }
            // Targa stores colour as blue, green, red, then alpha.
            pixels.push_back(Channel(c.b));
            pixels.push_back(Channel(c.g));
            pixels.push_back(Channel(c.r));
            if (bitsPerPixel == 32)
                pixels.push_back(Channel(c.a));
        }
    }
    out.Bytes(pixels);
    out.Save(path);
    // The game uploads the levels below the picture from here instead of making them at load.
    const int bytesPerPixel = bitsPerPixel / 8;
    const std::vector<std::uint8_t> levels = MakeMipmapLevels(pixels.data(), image.Width(), image.Height(), bytesPerPixel);
    // If there are no levels, no mipmap file is written.
    if (!levels.empty())
        WriteFile(MipmapFilePath(path.string()),
                  EncodeMipmapFile(pixels.data(), image.Width(), image.Height(), bytesPerPixel, levels));
}

void WriteBitmap(const std::filesystem::path& path, const Image& image)
{
    // Rounds a row up to a multiple of 4 bytes: width 5 needs 15 bytes and takes 16, so one zero
    // byte follows each row.
    const int rowSize = (image.Width() * 3 + 3) / 4 * 4;
    const std::uint32_t dataSize = static_cast<std::uint32_t>(rowSize * image.Height());
    BinaryWriter out;
    out.U8('B');
    out.U8('M');
    // The file header has 14 bytes and the info header 40, so the pixels start at byte 54.
    out.U32(14 + 40 + dataSize);
    out.U32(0);
    out.U32(14 + 40);
    out.U32(40);
    out.I32(image.Width());
    // A positive height tells readers that the rows run from the bottom up.
    out.I32(image.Height());
    out.U16(1);
    out.U16(24);
    out.U32(0);        // no compression
    out.U32(dataSize);
    out.I32(2835);     // 72 dots per inch
    out.I32(2835);
    out.U32(0);
    out.U32(0);
    for (int y = image.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.Width(); ++x) {
            const Color& c = image.At(x, y);
            out.U8(Channel(c.b));
            out.U8(Channel(c.g));
            out.U8(Channel(c.r));
        }
        out.Zeros(static_cast<size_t>(rowSize - image.Width() * 3));
    }
    out.Save(path);
}
