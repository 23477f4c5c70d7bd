#pragma once
// Readers of the two picture formats: uncompressed Targa (8, 24 or 32 bits per pixel) and
// 24-bit Windows bitmap. A Targa of another image type (colour-mapped, run-length encoded)
// gives null. Both are bounded by the file: a header that claims more pixels than
// the file holds, an empty image, a truncated or 0-byte file give null, never a read past
// the data. Pixels are returned as stored (B, G, R[, A], rows bottom-up), ready for
// glTexImage/gluBuild2DMipmaps with the formats reported.
#include <GL/gl.h>

#include <cstddef>
#include <memory>
#include <string_view>

using PixelBuffer = std::unique_ptr<unsigned char[]>;

// Width, height and the upload formats: GL_LUMINANCE8/GL_LUMINANCE for 8 bits,
// GL_RGB8/GL_BGR_EXT for 24, GL_RGBA8/GL_BGRA_EXT for 32. The outputs are 0, 0, GL_RGB8,
// GL_BGR_EXT until a picture has been read. Tightly packed rows (unpack alignment 1).
PixelBuffer LoadTGA(std::string_view path, int& width, int& height, GLint& internalFormat, GLenum& pixelFormat);
PixelBuffer DecodeTGA(const unsigned char* data, size_t size, int& width, int& height, GLint& internalFormat,
                      GLenum& pixelFormat);

// A 24-bit bitmap: rows padded to 4 bytes (unpack alignment 4). height is the row count;
// a top-down bitmap (negative height in the file) comes back with its rows as stored, so it
// shows upside down. Width and height are 0 until a picture has been read.
PixelBuffer LoadBMP(std::string_view path, int& width, int& height);
PixelBuffer DecodeBMP(const unsigned char* data, size_t size, int& width, int& height);
