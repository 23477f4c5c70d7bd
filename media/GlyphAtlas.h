#pragma once
// The glyphs of one font at one pixel size, packed into a single alpha texture (255 where a
// glyph's bit is set, 0 elsewhere) with each glyph's place in it and its bitmap metrics. The
// layout follows the glyphs' own sizes, so the same font rasterised at another pixel size
// gets its atlas by building again. Main thread, GL context current.
#include "platform/FontRasterizer.h"

#include <GL/gl.h>

#include <vector>

class CGlyphAtlas {
public:
    struct Glyph {
        int x = 0, y = 0;          // lower-left texel of the glyph in the texture
        int width = 0, height = 0; // pixels
        float originX = 0.0f, originY = 0.0f, advance = 0.0f; // as the rasteriser gives them
    };

    CGlyphAtlas() = default;
    ~CGlyphAtlas();
    CGlyphAtlas(const CGlyphAtlas&) = delete;
    CGlyphAtlas& operator=(const CGlyphAtlas&) = delete;

    // Packs the glyphs in rows and uploads the texture; replaces (and frees) the previous one.
    // With no glyphs the atlas stays empty (no texture).
    void Build(const std::vector<platform::GlyphBitmap>& bitmaps);
    void Free();

    GLuint Texture() const { return texture; }
    int Width() const { return width; }
    int Height() const { return height; }
    const std::vector<Glyph>& Glyphs() const { return glyphs; }

    // Where each glyph goes in an atlas of the returned width, rows bottom-up, one texel of
    // space between glyphs; height receives the rows' total height.
    static std::vector<Glyph> Pack(const std::vector<platform::GlyphBitmap>& bitmaps, int& width, int& height);

private:
    GLuint texture = 0;
    int width = 0;
    int height = 0;
    std::vector<Glyph> glyphs;
};
