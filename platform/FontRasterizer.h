#pragma once
// Glyph bitmaps of an installed font, for the game's bitmap font. The face is chosen by
// fontconfig from a family name and a weight (the game's fonts.conf maps the names the game
// uses onto free faces); FreeType renders one-bit glyphs at a pixel height. Any thread, but
// the game calls it from the main thread only.
#include <string>
#include <vector>

namespace platform {

// One character, laid out as glBitmap takes it.
struct GlyphBitmap {
    int width = 0;  // pixels
    int height = 0; // rows
    // The glyph's origin (left end of the baseline) measured from the bitmap's lower-left corner:
    // glBitmap's xorig and yorig.
    float originX = 0.0f;
    float originY = 0.0f;
    float advance = 0.0f;            // pixels from this origin to the next character's
    std::vector<unsigned char> bits; // rows bottom-up, most significant bit first, each row
                                     // (width + 7) / 8 bytes (unpack alignment 1)
};

struct FontRequest {
    std::string family;
    bool bold = false;
    int pixelHeight = 0; // character height without internal leading (the em size)
    int pixelWidth = 0;  // 0: as the face is designed
};

// Starts reading the font configuration on a thread of its own (once), so that the first
// font made does not wait for it (about 10 ms): call it before slow work such as opening the
// window. Matching waits for the reading to finish.
void PrepareFontMatching();

// The font file fontconfig chooses for the request; empty when it finds none at all.
std::string MatchFontFile(const FontRequest& request);

// Characters first .. first + count - 1 of the matched face, synthetically emboldened when
// bold was asked for and the face has no bold. A character the face lacks gets its missing-
// glyph box. Empty when no font file could be matched or opened.
std::vector<GlyphBitmap> RasterizeGlyphs(const FontRequest& request, int first, int count);

} // namespace platform
