#pragma once
// Picture files the game reads: uncompressed Targa (8, 24 or 32 bits, no ID field, no colour
// map, rows bottom-up) and 24-bit Windows bitmaps (rows bottom-up, padded to 4 bytes).
// Both take a picture whose first row is the top of the image as it is meant to be seen.
// A Targa gets its mipmap file beside it (media/MipmapChain.h).
#include "common/Image.h"

#include <filesystem>

void WriteTarga(const std::filesystem::path& path, const Image& image, int bitsPerPixel = 32);
void WriteBitmap(const std::filesystem::path& path, const Image& image);
