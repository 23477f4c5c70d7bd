/*
 * Builds the smaller levels of a picture and packs them into, or finds them in, a file tied to
 * that picture. MipmapLevelSizes fixes the order and sizes of the levels, and the other functions
 * derive their byte counts from it, so writer and reader agree on the layout. MakeMipmapLevels
 * runs Halve on each level's predecessor; EncodeMipmapFile puts a header with a checksum of the
 * picture before the result. FindMipmapLevels accepts the file only if that whole header fits the
 * given pixels.
 */
#include "media/MipmapChain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr char kMagic[8] = {'B', 'W', 'M', 'I', 'P', 'S', '0', '1'};
// 22 bytes: the 8 of the magic, then 14 of numbers in the order in which EncodeMipmapFile puts
// them. FindMipmapLevels reads at the same offsets, so a change must be made in all three places.
constexpr size_t kHeaderSize = sizeof kMagic + 2 + 2 + 1 + 1 + 8;
constexpr int kMaxSide = 0xFFFF;

bool ValidShape(int width, int height, int bytesPerPixel)
{
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && bytesPerPixel >= 1 &&
           bytesPerPixel <= 4;
}

size_t PixelBytes(int width, int height, int bytesPerPixel)
{
    return static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(bytesPerPixel);
}

// Eight bytes at a time: the checksum only has to tell this picture from another.
uint64_t Checksum(const unsigned char* bytes, size_t size)
{
    // The size is part of the start value, so data that differs only in zero bytes at the end,
    // which the padded tail would hide, starts from a different hash. Changing any constant here
    // makes existing files stop matching.
    uint64_t hash = 0x6a09e667f3bcc909ull ^ size;
    const auto mix = [&hash](uint64_t word) {
        hash ^= word;
        hash *= 0x9e3779b97f4a7c15ull;
        hash ^= hash >> 29;
    };
    size_t at = 0;
    for (; at + 8 <= size; at += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + at, 8);
        mix(word);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, bytes + at, size - at);
    mix(tail);
    return hash;
}

// Where the centre of each texel of a side of `to` texels falls on a side of `from` texels:
// the two texels around it and the weight of the second.
struct Tap {
    int first;
    int second;
    float weight;
};

// From 4 texels to 2, the centres fall at 0.5 and 2.5, giving texels 0 and 1, then 2 and 3, each
// with weight 0.5. From 5 to 2 they fall at 0.75 and 3.25, so the weights are 0.75 and 0.25. A
// side that stays at 1 takes texel 0 twice with weight 0.
std::vector<Tap> Taps(int from, int to)
{
    std::vector<Tap> taps(static_cast<size_t>(to));
    for (int i = 0; i < to; ++i) {
        const float at = std::max(0.0f, (static_cast<float>(i) + 0.5f) * static_cast<float>(from) / static_cast<float>(to) - 0.5f);
        const int first = std::min(static_cast<int>(at), from - 1);
        taps[static_cast<size_t>(i)] = {first, std::min(first + 1, from - 1), at - static_cast<float>(first)};
    }
    return taps;
}

// Rounded at each step, along the row first, as the driver's filter does it.
int Lerp(int from, int to, float weight)
{
    // The difference is taken as int, so it may be negative. With a weight from 0 to 1 the result
    // stays between the two values and fits a byte again.
    return static_cast<int>(std::lround(static_cast<float>(from) + static_cast<float>(to - from) * weight));
}

// The level below a width by height level, written at out.
void Halve(const unsigned char* pixels, int width, int height, int bytesPerPixel, const MipmapLevelSize& half,
           unsigned char* out)
{
    const std::vector<Tap> columns = Taps(width, half.width);
    const std::vector<Tap> rows = Taps(height, half.height);
    const size_t stride = static_cast<size_t>(width) * static_cast<size_t>(bytesPerPixel);
    for (const Tap& row : rows) {
        const unsigned char* top = pixels + static_cast<size_t>(row.first) * stride;
        const unsigned char* bottom = pixels + static_cast<size_t>(row.second) * stride;
        for (const Tap& column : columns) {
            const size_t left = static_cast<size_t>(column.first) * static_cast<size_t>(bytesPerPixel);
            const size_t right = static_cast<size_t>(column.second) * static_cast<size_t>(bytesPerPixel);
            for (int channel = 0; channel < bytesPerPixel; ++channel) {
                // The order of rounding shows in the result: 10 and 11 above 10 and 10 give 11 and
                // 10, then 11, while the plain mean 10.25 would give 10. Levels made another way
                // would differ from those already stored.
                const int upper = Lerp(top[left + channel], top[right + channel], column.weight);
                const int lower = Lerp(bottom[left + channel], bottom[right + channel], column.weight);
                *out++ = static_cast<unsigned char>(Lerp(upper, lower, row.weight));
            }
        }
    }
}

size_t LevelsSize(int width, int height, int bytesPerPixel)
{
    size_t size = 0;
    for (const MipmapLevelSize& level : MipmapLevelSizes(width, height))
        size += PixelBytes(level.width, level.height, bytesPerPixel);
    return size;
}

// Writes the lowest byte first on any machine, so 300 in two bytes is 0x2C, 0x01. The returned
// position is where the next field goes.
unsigned char* Put(unsigned char* at, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        *at++ = static_cast<unsigned char>(value >> (8 * i));
    return at;
}

uint64_t Get(const unsigned char* at, int bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<uint64_t>(at[i]) << (8 * i);
    return value;
}

} // namespace

std::vector<MipmapLevelSize> MipmapLevelSizes(int width, int height)
{
    std::vector<MipmapLevelSize> sizes;
    if (!ValidShape(width, height, 1))
        return sizes;
    // The shorter side waits at 1 while the longer one goes on: 5 by 2 gives 2 by 1, then 1 by 1.
    // The largest side takes 15 steps, so the count fits the header's single byte.
    while (width > 1 || height > 1) {
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        sizes.push_back({width, height});
    }
    return sizes;
}

std::vector<unsigned char> MakeMipmapLevels(const unsigned char* pixels, int width, int height, int bytesPerPixel)
{
    std::vector<unsigned char> levels;
    if (!ValidShape(width, height, bytesPerPixel))
        return levels;
    // Sized once before the loop, because pixels and out point into this buffer and a later
    // reallocation would leave them dangling.
    levels.resize(LevelsSize(width, height, bytesPerPixel));
    unsigned char* out = levels.data();
    for (const MipmapLevelSize& level : MipmapLevelSizes(width, height)) {
        Halve(pixels, width, height, bytesPerPixel, level, out);
        // The level just written becomes the source of the next one, so this must happen before
        // out moves on.
        pixels = out;
        width = level.width;
        height = level.height;
        out += PixelBytes(width, height, bytesPerPixel);
    }
    return levels;
}

std::string MipmapFilePath(std::string_view picturePath) { return std::string(picturePath) + ".mips"; }

// A 4 by 2 picture of 3 bytes per pixel has levels of 6 and 3 bytes, so its file takes 22 + 9 =
// 31.
size_t MipmapFileSize(int width, int height, int bytesPerPixel)
{
    const size_t levels = ValidShape(width, height, bytesPerPixel) ? LevelsSize(width, height, bytesPerPixel) : 0;
    return levels == 0 ? 0 : kHeaderSize + levels;
}

std::vector<unsigned char> EncodeMipmapFile(const unsigned char* pixels, int width, int height, int bytesPerPixel,
                                            const std::vector<unsigned char>& levels)
{
    std::vector<unsigned char> file;
    const size_t size = MipmapFileSize(width, height, bytesPerPixel);
    // Levels of any other length give an empty result, since the reader finds them by computed
    // size alone.
    if (size == 0 || levels.size() != size - kHeaderSize)
        return file;
    file.resize(size);
    unsigned char* at = file.data();
    std::memcpy(at, kMagic, sizeof kMagic);
    at = Put(at + sizeof kMagic, static_cast<uint64_t>(width), 2);
    at = Put(at, static_cast<uint64_t>(height), 2);
    at = Put(at, static_cast<uint64_t>(bytesPerPixel), 1);
    at = Put(at, MipmapLevelSizes(width, height).size(), 1);
    at = Put(at, Checksum(pixels, PixelBytes(width, height, bytesPerPixel)), 8);
    std::memcpy(at, levels.data(), levels.size());
    return file;
}

const unsigned char* FindMipmapLevels(const unsigned char* data, size_t size, const unsigned char* pixels, int width,
                                      int height, int bytesPerPixel)
{
    const size_t expected = MipmapFileSize(width, height, bytesPerPixel);
    // The size is compared first, so that the magic and the header fields are read only from data
    // known to hold them.
    if (expected == 0 || size != expected || std::memcmp(data, kMagic, sizeof kMagic) != 0)
        return nullptr;
    const unsigned char* header = data + sizeof kMagic;
    // The checksum, which walks the whole picture, stands last and is skipped as soon as a cheaper
    // field differs.
    const bool matches = Get(header, 2) == static_cast<uint64_t>(width) &&
                         Get(header + 2, 2) == static_cast<uint64_t>(height) &&
                         Get(header + 4, 1) == static_cast<uint64_t>(bytesPerPixel) &&
                         Get(header + 5, 1) == MipmapLevelSizes(width, height).size() &&
                         Get(header + 6, 8) == Checksum(pixels, PixelBytes(width, height, bytesPerPixel));
    // Points into data rather than to a copy, so it is valid only as long as the caller keeps
    // those bytes.
    return matches ? data + kHeaderSize : nullptr;
}
