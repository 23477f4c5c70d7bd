#pragma once
// The game's one bitmap font: characters 32 to 127 of a face at one pixel size (for song names
// also the Latin-1 and Latin Extended-A letters, U+00A0 to U+017F), in a glyph atlas, drawn as one textured quad per character on the pixel grid exactly where glBitmap
// would put the character's bitmap (the raster position of the text's origin, moved on by
// each character's advance). Whoever needs another look rebuilds it; all text drawn
// afterwards uses the new face. Main thread, GL context current.
#include "media/GlyphAtlas.h"

#include <string>
#include <string_view>
#include <vector>

#include <GL/gl.h>

// Where a Print put its text: the box of its glyphs' bitmaps in the viewport's pixels, origin
// at the top left.
struct PrintedText {
    std::string text;
    float left = 0, top = 0, right = 0, bottom = 0;
};

enum class FontCharacters {
    Ascii, // 32 to 127
    Latin, // and U+00A0 to U+017F
};

class CFont {
public:
    static constexpr int kFirstCharacter = 32;
    static constexpr int kCharacterCount = 96;
    static constexpr int kLatinCharacterCount = 0x180 - kFirstCharacter;

    // Created on first use, with no glyphs yet.
    static CFont& Instance();
    // Frees the atlas and the instance (at shutdown, while the context is current); the next
    // Instance() starts a new font.
    static void DeleteInstance();

    // Builds the font from the installed face that best matches the name, in bold, with a
    // character height of height pixels of the 800 by 600 layout (rasterised at that height
    // times LayoutScale(), so text stays sharp in a larger window); width 0 lets the face
    // choose. Replaces (and frees) the previous atlas. The Latin letters take a little longer
    // to build, so only the pages that show song names ask for them.
    void Create(const char* face, int height, int width, FontCharacters characters = FontCharacters::Ascii);
    // Builds the current font again when the layout's scale changed since it was built.
    void FollowLayoutScale();
    // Draws text with its first character's origin (left end of the baseline) at (x, y) of the
    // current projection, in the current colour, with the fragment operations in force (depth
    // test, fog, blending); nothing when that point lies outside the view volume. The text is
    // UTF-8; characters the font was not built with are skipped.
    void Print(std::string_view text, float x, float y) const;

    // Print, later: the text's place and colour are taken now, as Print would take them, and
    // every queued text is drawn by DrawQueued in one batch of glyphs, with the fragment
    // operations in force then (in the same viewport). A page that prints a hundred texts a frame saves the driver a
    // hundred draws with their state changes.
    void Queue(std::string_view text, float x, float y);
    // Draws the texts queued since the last call, in the order queued.
    void DrawQueued();

    // How far Print moves on over text, in pixels of the 800 by 600 layout.
    float TextWidth(std::string_view text) const;

    const CGlyphAtlas& Atlas() const { return atlas; }

    // For tests of layouts: every Print from now on adds the box of what it drew to sink
    // (nothing is added for text that draws no glyph); null stops the recording.
    static void RecordPrints(std::vector<PrintedText>* sink);

private:
    // The window position, colour and eye distance of the raster position of a text's origin.
    struct RasterOrigin {
        float window[4];
        float color[4];
        float distance;
    };
    struct QueuedText {
        std::string text;
        RasterOrigin origin;
    };

    CFont() = default;
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    int ScaledPixels(int layoutPixels) const;
    // The atlas glyph of the next character of text at i (i moves past it); null when the font
    // has none.
    const CGlyphAtlas::Glyph* NextGlyph(std::string_view text, size_t& i) const;
    // The raster position of (x, y) as glRasterPos computes it in the current matrices; false
    // when it is clipped away.
    static bool ComputeRasterOrigin(float x, float y, RasterOrigin& origin);
    // Between these, glyphs are drawn in window pixels with the font's texture (GL state saved
    // and given back); the quads of EmitGlyphs go between glBegin and glEnd.
    void BeginGlyphs(const int viewport[4]) const;
    static void EndGlyphs();
    void EmitGlyphs(std::string_view text, const RasterOrigin& origin, const int viewport[4]) const;

    std::vector<QueuedText> queued;

    CGlyphAtlas atlas;
    std::string lastFace;
    int lastHeight = 0;
    int lastWidth = 0;
    FontCharacters lastCharacters = FontCharacters::Ascii;
    float createdScale = 1.0f;
};
