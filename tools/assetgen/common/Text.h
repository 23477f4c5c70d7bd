#pragma once
// Words drawn into pictures: fontconfig finds the font file for a family, FreeType renders
// the glyphs into a coverage mask. Faces are opened once and kept for the whole run.
#include "common/Image.h"

#include <string>

struct TextMask {
    Image mask;       // coverage in alpha, white colour
    float originX;    // pen start inside the mask
    float baselineY;  // baseline inside the mask
    float advance;    // total pen advance in pixels
};

// Renders `text` in the family (a fontconfig family name, matched as fontconfig matches it)
// at `pixelSize` pixels per em, bold when asked. Throws std::runtime_error when fontconfig
// finds no font at all.
TextMask RenderText(const std::string& family, bool bold, float pixelSize, const std::string& text);

// Pen advance of each character of `text`, in whole pixels as a glyph-bitmap font of that
// face and size advances (hinted for monochrome glyphs, rounded).
std::vector<int> GlyphAdvances(const std::string& family, bool bold, int pixelSize, const std::string& text);

struct TextStyle {
    std::string family = "Linux Libertine O";
    bool bold = true;
    float size = 24;
    Color fill{1, 1, 1, 1};
    Color fillBottom{-1, 0, 0, 0}; // when r >= 0: vertical gradient from fill (top) to this
    float outline = 0;              // outline width in pixels
    Color outlineColor{0, 0, 0, 1};
    float shadow = 0;               // drop-shadow offset in pixels
    float glow = 0;                 // glow radius in pixels
    Color glowColor{1, 0.8f, 0.3f, 0.8f};
};

enum class Align { Left, Center, Right };

// Draws one line of text with its baseline at y; x is the left end, centre or right end.
void DrawText(Image& image, const std::string& text, float x, float baseline, const TextStyle& style,
              Align align = Align::Left);
// Width in pixels that DrawText covers for `text`.
float TextWidth(const std::string& text, const TextStyle& style);
// Largest size (not above style.size) at which the text fits in `width` pixels.
float FitTextSize(const std::string& text, const TextStyle& style, float width);
