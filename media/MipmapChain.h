#pragma once
// The smaller levels of a picture's mipmap chain, and the file beside the picture that keeps
// them ("name.tga.mips"), so that no chain is built when the game loads. The asset generator
// writes the file with MakeMipmapLevels; the game reads it back, and makes the levels itself
// (the same way, so the picture is the same) when the file is missing or does not belong to
// the picture. No GL here: the asset generator links this file too.
//
// The file: the 8 bytes "BWMIPS01", the picture's width and height (16 bits each), its bytes
// per pixel (8 bits), the number of levels that follow (8 bits), a 64-bit checksum of the
// picture's own pixels, then the levels. All numbers little-endian.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct MipmapLevelSize {
    int width;
    int height;
};

// The sizes of levels 1 and below, down to 1 by 1, as GL sizes them: each side halved,
// rounded down, at least 1. Empty for a 1 by 1 picture, or a width or height outside 1 to
// 65535.
std::vector<MipmapLevelSize> MipmapLevelSizes(int width, int height);

// Levels 1 and below, one after another, each tightly packed in the picture's layout (rows
// of width * bytesPerPixel bytes). Each texel is the bilinear sample of the level above at the
// texel's centre, which for an even side is the mean of two texels: what the driver's own
// mipmap generation makes. Empty for a picture of no levels or bytesPerPixel outside 1 to 4.
std::vector<unsigned char> MakeMipmapLevels(const unsigned char* pixels, int width, int height, int bytesPerPixel);

std::string MipmapFilePath(std::string_view picturePath);

// The size in bytes of the file for such a picture; 0 when it has no levels.
size_t MipmapFileSize(int width, int height, int bytesPerPixel);

std::vector<unsigned char> EncodeMipmapFile(const unsigned char* pixels, int width, int height, int bytesPerPixel,
                                            const std::vector<unsigned char>& levels);

// Where the levels start in data, when it is a whole mipmap file made for exactly these
// pixels; null for any other bytes (another picture's file, another size, a short or long file).
const unsigned char* FindMipmapLevels(const unsigned char* data, size_t size, const unsigned char* pixels, int width,
                                      int height, int bytesPerPixel);
