/*
 * Decodes pictures from memory or from a file into a pixel block of their own, ready for upload.
 * The Load functions read the whole file through ReadAndDecode and pass the bytes to the matching
 * Decode function. Each decoder first resets its outputs, then checks the header against the byte
 * count, and sets the real size only once nothing can be refused any more.
 */
#include "media/ImageReaders.h"

#include "platform/FileSystem.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kTgaHeaderSize = 18;
// The image types read: uncompressed true colour and uncompressed grey. Colour-mapped and
// run-length-encoded files would decode as noise.
constexpr unsigned char kTgaTrueColour = 2;
constexpr unsigned char kTgaGrey = 3;
constexpr size_t kBmpFileHeaderSize = 14;
constexpr size_t kBmpInfoHeaderSize = 40;
constexpr uint16_t kBmpMagic = 0x4D42; // "BM"

uint16_t ReadU16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Each byte is widened to unsigned before its shift, since a high byte of 0x80 or more shifted by
// 24 would not fit an int.
uint32_t ReadU32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

int32_t ReadS32(const unsigned char* p) { return static_cast<int32_t>(ReadU32(p)); }

// The copy is needed because the source may be ReadAndDecode's local buffer, which is gone when
// the caller gets the pixels.
PixelBuffer CopyPixels(const unsigned char* from, size_t bytes)
{
    PixelBuffer pixels(new unsigned char[bytes]);
    std::memcpy(pixels.get(), from, bytes);
    return pixels;
}

} // namespace

PixelBuffer DecodeTGA(const unsigned char* data, size_t size, int& width, int& height, GLint& internalFormat,
                      GLenum& pixelFormat)
{
    width = 0;
    height = 0;
    internalFormat = GL_RGB8;
    pixelFormat = GL_BGR_EXT;
    // This comes before any access to data, which may be null when size is 0.
    if (size < kTgaHeaderSize)
        return nullptr;

    if (data[2] != kTgaTrueColour && data[2] != kTgaGrey)
        return nullptr;
    const int w = ReadU16(data + 12);
    const int h = ReadU16(data + 14);
    const int bits = data[16];
    if (bits != 8 && bits != 24 && bits != 32)
        return nullptr;
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * static_cast<size_t>(bits / 8);
    // The subtraction cannot wrap, as size was checked against the header above. A 2 by 2 picture
    // of 24 bits needs 12 bytes, so its file must have at least 30.
    if (bytes == 0 || bytes > size - kTgaHeaderSize)
        return nullptr;

    width = w;
    height = h;
    switch (bits) {
    case 8: internalFormat = GL_LUMINANCE8; pixelFormat = GL_LUMINANCE; break;
    case 24: internalFormat = GL_RGB8; pixelFormat = GL_BGR_EXT; break;
    default: internalFormat = GL_RGBA8; pixelFormat = GL_BGRA_EXT; break;
    }
    return CopyPixels(data + kTgaHeaderSize, bytes);
}

PixelBuffer DecodeBMP(const unsigned char* data, size_t size, int& width, int& height)
{
    width = 0;
    height = 0;
    if (size < kBmpFileHeaderSize || ReadU16(data) != kBmpMagic)
        return nullptr;
    // The pixels start at bfOffBits, after the info header (and any palette).
    const uint32_t pixelOffset = ReadU32(data + 10);
    // An offset of at least 54 that is also within size proves that both headers are present, so
    // the info fields below can be read without further checks.
    if (pixelOffset < kBmpFileHeaderSize + kBmpInfoHeaderSize || pixelOffset > size)
        return nullptr;

    const unsigned char* info = data + kBmpFileHeaderSize;
    const int32_t w = ReadS32(info + 4);
    const int32_t h = ReadS32(info + 8);
    const uint16_t bitCount = ReadU16(info + 14);
    const uint32_t sizeImage = ReadU32(info + 20);
    // INT32_MIN is refused because its 2147483648 rows would not fit the int height.
    if (bitCount != 24 || w <= 0 || h == 0 || h == INT32_MIN)
        return nullptr;

    const uint64_t rows = static_cast<uint64_t>(h < 0 ? -static_cast<int64_t>(h) : h);
    // Rounded up to a multiple of 4: a width of 5 has 15 bytes of pixels and takes 16. Even the
    // largest sides keep rows * rowBytes below 2^64.
    const uint64_t rowBytes = (static_cast<uint64_t>(w) * 3 + 3) / 4 * 4;
    const uint64_t needed = rows * rowBytes;
    // biSizeImage may be 0 (uncompressed); one smaller than the rows would let the upload read past the data.
    const uint64_t dataSize = sizeImage == 0 ? needed : sizeImage;
    if (dataSize < needed || dataSize > size - pixelOffset)
        return nullptr;

    width = w;
    height = static_cast<int>(rows);
    return CopyPixels(data + pixelOffset, static_cast<size_t>(dataSize));
}

namespace {

// Pictures are read whole; none of the game's comes near this.
constexpr size_t kMaxPictureBytes = 256u << 20;

// When the file can't be read, the decoder still runs, with no bytes: it refuses them by size and
// so leaves the caller's outputs at their defaults instead of unset.
template <typename Decode>
PixelBuffer ReadAndDecode(std::string_view path, Decode decode)
{
    std::vector<unsigned char> file;
    if (!platform::ReadWholeFile(path, file, kMaxPictureBytes))
        return decode(nullptr, 0);
    return decode(file.data(), file.size());
}

} // namespace

PixelBuffer LoadTGA(std::string_view path, int& width, int& height, GLint& internalFormat, GLenum& pixelFormat)
{
    return ReadAndDecode(path, [&](const unsigned char* data, size_t size) {
        return DecodeTGA(data, size, width, height, internalFormat, pixelFormat);
    });
}

PixelBuffer LoadBMP(std::string_view path, int& width, int& height)
{
    return ReadAndDecode(path, [&](const unsigned char* data, size_t size) { return DecodeBMP(data, size, width, height); });
}
