/*
 * Turns one-bit glyph bitmaps into a single alpha texture. Build frees the old atlas, lets Pack
 * choose the size and the places, expands the bits into texels and uploads them. The glyph list
 * keeps the order of the bitmaps, so callers can find a glyph by its index.
 */
#include "media/GlyphAtlas.h"

#include <algorithm>

CGlyphAtlas::~CGlyphAtlas() { Free(); }

void CGlyphAtlas::Free()
{
    if (texture != 0)
        glDeleteTextures(1, &texture);
    texture = 0;
    width = height = 0;
    glyphs.clear();
}

std::vector<CGlyphAtlas::Glyph> CGlyphAtlas::Pack(const std::vector<platform::GlyphBitmap>& bitmaps, int& width,
                                                  int& height)
{
    // About square: the width is the root of the glyphs' total area (with their spacing),
    // rounded up to a power of two and never narrower than the widest glyph.
    double area = 0;
    int widest = 0;
    for (const platform::GlyphBitmap& bitmap : bitmaps) {
        area += static_cast<double>(bitmap.width + 1) * (bitmap.height + 1);
        widest = std::max(widest, bitmap.width + 1);
    }
    width = 64;
    // The quarter extra allows for space lost at row ends. For 96 glyphs of 11 by 19, the area is
    // 96 * 12 * 20 = 23040, or 28800 with the extra, so the width becomes 256; 21 glyphs fit a
    // row, and five rows give a height of 99.
    while (width < widest || static_cast<double>(width) * width < area * 1.25)
        width *= 2;

    std::vector<Glyph> placed;
    placed.reserve(bitmaps.size());
    int x = 0, rowBottom = 0, rowHeight = 0;
    for (const platform::GlyphBitmap& bitmap : bitmaps) {
        if (x + bitmap.width > width) {
            rowBottom += rowHeight + 1;
            x = rowHeight = 0;
        }
        placed.push_back({x, rowBottom, bitmap.width, bitmap.height, bitmap.originX, bitmap.originY, bitmap.advance});
        x += bitmap.width + 1;
        rowHeight = std::max(rowHeight, bitmap.height);
    }
    // At least 1 even when all glyphs are empty, because the font divides by the height.
    height = std::max(1, rowBottom + rowHeight);
    return placed;
}

void CGlyphAtlas::Build(const std::vector<platform::GlyphBitmap>& bitmaps)
{
    Free();
    if (bitmaps.empty())
        return;
    glyphs = Pack(bitmaps, width, height);
    std::vector<unsigned char> texels(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    for (size_t i = 0; i < bitmaps.size(); ++i) {
        const platform::GlyphBitmap& bitmap = bitmaps[i];
        const size_t rowBytes = static_cast<size_t>(bitmap.width + 7) / 8;
        // A bitmap with too few bytes is left blank but keeps its entry, so the indices of later
        // glyphs do not shift.
        if (bitmap.bits.size() < rowBytes * static_cast<size_t>(bitmap.height))
            continue;
        for (int row = 0; row < bitmap.height; ++row)
            for (int column = 0; column < bitmap.width; ++column) {
                const unsigned char byte = bitmap.bits[static_cast<size_t>(row) * rowBytes + static_cast<size_t>(column / 8)];
                // The highest bit is the leftmost pixel: column 10 is bit 0x20 of the row's second
                // byte.
                if (byte & (0x80 >> (column % 8)))
                    texels[static_cast<size_t>(glyphs[i].y + row) * static_cast<size_t>(width) +
                           static_cast<size_t>(glyphs[i].x + column)] = 255;
            }
    }
    glGenTextures(1, &texture);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A row length or skip left set by other code would make the upload read from the wrong
    // places; the pop below gives the caller's values back.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, width, height, 0, GL_ALPHA, GL_UNSIGNED_BYTE, texels.data());
    // Only level 0 exists, and GL's default minifying filter needs mipmaps, so without this the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    glPopClientAttrib();
}
