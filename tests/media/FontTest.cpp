/*
 * Follows text from a face name to pixels: the face is matched to a font file, its glyphs become
 * one-bit bitmaps, these are packed into an atlas, and text is drawn from it at once or from a
 * queue. The drawing tests read back an 800 by 600 back buffer and compare either the bounds of
 * the lit pixels or whole frames. The reference for whole frames is glBitmap fed with the
 * rasteriser's own bitmaps. The font instance and the GL state are shared, so the fixture sets up
 * both and a test that changes the projection puts it back.
 */
#include "media/Font.h"
#include "media/GlyphAtlas.h"
#include "platform/FontRasterizer.h"
#include "platform/MessageBox.h"
#include "scene/GLState.h"
#include "support/GLContext.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

namespace {

// The game's font configuration, as the run scripts set it (unless the caller chose another).
const bool kFontConfigSet = setenv("FONTCONFIG_FILE", BARDWYN_FONTS_CONF, 0) == 0;

TEST(FontMapper, GameFacesMapToTheirFreeStandIns)
{
    // setenv with overwrite 0 also returns 0 when the variable is already set, so this holds with
    // the caller's own configuration too. It runs during static initialisation, before any test
    // can start fontconfig.
    ASSERT_TRUE(kFontConfigSet);
    // The file is searched for as a part of the path, so folder and extension are left open. The
    // dot closes the name: a file whose name merely begins the same way does not match.
    const struct {
        const char* face;
        const char* file;
    } cases[] = {
        {"Tahoma", "LinBiolinum_RB."}, // the text face
        {"Comic Sans MS", "LinBiolinum_RB."},
        {"Harrington", "LinLibertine_RB."}, // the display face
        {"Gigi", "LinLibertine_RB."},
    };
    for (const auto& c : cases) {
        const std::string file = platform::MatchFontFile({c.face, true, 20});
        EXPECT_NE(file.find(c.file), std::string::npos) << c.face << " gave " << file;
    }
    EXPECT_FALSE(platform::MatchFontFile({"No Such Face", true, 20}).empty()) << "an unknown face gets the mapper's choice";
}

// Measures how much ink a glyph has, for example 0xF0 counts as 4. The byte is taken as unsigned,
// as a negative one would widen to an int with its high bits set. Padding bits at the row ends
// would be counted if they were set.
int SetBits(const platform::GlyphBitmap& glyph)
{
    return std::accumulate(glyph.bits.begin(), glyph.bits.end(), 0,
                           [](int sum, unsigned char byte) { return sum + __builtin_popcount(byte); });
}

TEST(FontMapper, WithNoFontsAtAllAFallbackIsNamedOnce)
{
    FcInit();
    // Takes a reference to the current configuration, so it survives being replaced below and can
    // be put back.
    FcConfig* previous = FcConfigReference(nullptr);
    FcConfig* empty = FcConfigCreate(); // knows no font directory: no font at all
    ASSERT_TRUE(FcConfigBuildFonts(empty));
    ASSERT_TRUE(FcConfigSetCurrent(empty));
    std::vector<std::string> messages;
    // The hook holds a reference to the local vector, so it must be removed before the test
    // returns.
    platform::SetMessageBoxHook([&](const std::string& text, const std::string&) { messages.push_back(text); });
    const std::string file = platform::MatchFontFile({"Harrington", true, 20});
    const auto glyphs = platform::RasterizeGlyphs({"Harrington", true, 20}, 'A', 1);
    // The hook and the configuration are put back before the checks below, so a failed ASSERT
    // cannot leave them in place for later tests.
    platform::SetMessageBoxHook({});
    FcConfigSetCurrent(previous);
    FcConfigDestroy(empty);
    FcConfigDestroy(previous);

    ASSERT_EQ(messages.size(), 1u) << "one message for the face, however often it is asked for";
    EXPECT_NE(messages[0].find("\"Harrington\""), std::string::npos) << messages[0];
    // Whether a fallback exists depends on the machine. Both outcomes are accepted, but the
    // message must say which one it was, and without a file there are no glyphs to look at.
    if (file.empty()) {
        EXPECT_NE(messages[0].find("no fallback"), std::string::npos) << messages[0];
        return;
    }
    EXPECT_NE(messages[0].find(file), std::string::npos) << "the fallback is named: " << messages[0];
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_FALSE(glyphs[0].bits.empty()) << "the text is drawn with the fallback";
}

TEST(FontRasterizer, GlyphsSitOnTheBaselineAtTheRequestedHeight)
{
    const int height = 40;
    // Starts at the space, so a character c lies at index c - 32: 'H' is 72 and has index 40.
    const std::vector<platform::GlyphBitmap> glyphs = platform::RasterizeGlyphs({"Tahoma", true, height}, 32, 96);
    ASSERT_EQ(glyphs.size(), 96u);
    const platform::GlyphBitmap& space = glyphs[0];
    EXPECT_EQ(SetBits(space), 0);
    EXPECT_GT(space.advance, 0.0f);

    const platform::GlyphBitmap& h = glyphs['H' - 32];
    EXPECT_EQ(h.originY, 0.0f) << "H stands on the baseline";
    // Capitals take 60 to 80 percent of the requested height: 24 to 32 rows of 40.
    EXPECT_GE(h.height, height * 6 / 10);
    EXPECT_LE(h.height, height * 8 / 10);
    EXPECT_GT(h.advance, static_cast<float>(h.width));
    // Each row is padded to whole bytes: a width of 10 takes (10 + 7) / 8 = 2 bytes.
    EXPECT_EQ(h.bits.size(), static_cast<size_t>((h.width + 7) / 8 * h.height));
    // originY is the height of the baseline above the bitmap's bottom row, as glBitmap takes it,
    // so a positive value means part of the glyph hangs below.
    EXPECT_GT(glyphs['g' - 32].originY, 0.0f) << "g reaches below the baseline";
}

TEST(FontRasterizer, FaceWithoutBoldIsEmboldened)
{
    // The script face comes in one weight only; asking for bold thickens its strokes.
    const auto regular = platform::RasterizeGlyphs({"Gigi", false, 48}, 'W', 1);
    const auto bold = platform::RasterizeGlyphs({"Gigi", true, 48}, 'W', 1);
    ASSERT_EQ(regular.size(), 1u);
    ASSERT_EQ(bold.size(), 1u);
    // More than a tenth of extra ink is required, so a few stray pixels do not pass as bold: 200
    // bits need at least 221.
    EXPECT_GT(SetBits(bold[0]), SetBits(regular[0]) * 11 / 10);
}

// Bounds with inclusive edges. They start inside out, so the first pixel sets all four sides, and
// right stays -1 when no pixel is lit.
struct Box {
    int left = 800, top = 600, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
};

// Lit pixels of the back buffer, in screen coordinates with the origin at the top left.
Box LitPixels()
{
    std::vector<unsigned char> rgba(800 * 600 * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    Box box;
    // Only the red byte of each pixel is tested, so the text must be drawn with a strong red part
    // over a dark background to be seen.
    for (int row = 0; row < 600; ++row)
        for (int x = 0; x < 800; ++x)
            if (rgba[(static_cast<size_t>(row) * 800 + x) * 4] > 128) {
                // glReadPixels delivers the bottom row first: row 0 becomes y 599 and row 400
                // becomes y 199.
                const int y = 599 - row;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// Gives each test a fresh font on a pixel grid with y growing downwards. "Tahoma" at 48 matches
// the bold glyphs the tests rasterise themselves for comparison.
class FontDrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_GL_CONTEXT();
        SetPixelProjection(800, 600);
        // Each of these could change the colour of a text pixel or drop it; a test that needs one
        // turns it on itself.
        for (GLenum cap : {GL_TEXTURE_2D, GL_DEPTH_TEST, GL_FOG, GL_BLEND, GL_LIGHTING})
            glDisable(cap);
        glColor3f(1.0f, 1.0f, 1.0f);
        CFont::Instance().Create("Tahoma", 48, 0);
    }
    void TearDown() override { CFont::DeleteInstance(); }

    // Clears to black, so the box holds this text alone. The colour is the current one, and the
    // clear colour stays black afterwards.
    Box Draw(std::string_view text)
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        CFont::Instance().Print(text, 100.0f, 200.0f);
        return LitPixels();
    }
};

TEST_F(FontDrawingTest, LetterStandsOnTheBaselineAtItsOrigin)
{
    const Box h = Draw("H");
    ASSERT_FALSE(h.Empty());
    EXPECT_EQ(h.bottom, 199) << "the baseline is the top edge of row 200";
    EXPECT_GE(h.left, 100);
    EXPECT_LE(h.left, 105) << "only the left side bearing lies between origin and stem";
    EXPECT_GT(h.bottom - h.top, 25);

    // The second letter starts one advance further on.
    const float advance = platform::RasterizeGlyphs({"Tahoma", true, 48}, 'H', 1).at(0).advance;
    const Box hh = Draw("HH");
    EXPECT_EQ(hh.left, h.left);
    // Only the second letter moves the right edge, by the whole pixels of the advance; the left
    // edge stays with the first.
    EXPECT_EQ(hh.right, h.right + static_cast<int>(advance));
    EXPECT_EQ(hh.bottom, 199);

    EXPECT_GT(Draw("g").bottom, 205) << "a descender reaches below the baseline";
}

TEST_F(FontDrawingTest, NothingIsDrawnForEmptyOrUnprintableText)
{
    EXPECT_TRUE(Draw("").Empty());
    // Two control characters, then two bytes that are not valid UTF-8 on their own.
    EXPECT_TRUE(Draw("\x01\x1f\x80\xff").Empty());
    const Box plain = Draw("H");
    // The same left edge as for "H" alone shows that a skipped character takes no width either.
    const Box mixed = Draw("\x05H\xc8");
    EXPECT_EQ(mixed.left, plain.left);
    EXPECT_EQ(mixed.right, plain.right);
}

TEST_F(FontDrawingTest, RebuildingChangesAllLaterTextAndFreesTheOldAtlas)
{
    const Box sans = Draw("Wedge");
    const GLuint oldTexture = CFont::Instance().Atlas().Texture();
    ASSERT_NE(oldTexture, 0u);
    CFont::Instance().Create("Gigi", 60, 0); // another face (the display face) and height
    const GLuint newTexture = CFont::Instance().Atlas().Texture();
    // GL may hand the freed texture name out again, so an equal name passes as well; otherwise the
    // old name must no longer be a texture.
    EXPECT_TRUE(newTexture == oldTexture || !glIsTexture(oldTexture)) << "the previous font's atlas";
    const Box script = Draw("Wedge");
    EXPECT_NE(sans.right, script.right);
    EXPECT_NE(sans.top, script.top);
}


// The same text drawn the old way, one glBitmap per character from the rasteriser's bitmaps:
// the reference every quad of the atlas must reproduce.
void DrawWithBitmaps(const std::vector<platform::GlyphBitmap>& glyphs, std::u32string_view text, float x, float y)
{
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // The bitmap rows are padded to bytes only. With the default alignment of 4, GL would skip
    // bytes between rows and shear the glyphs.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, -1.0f);
    // The raster position is transformed and takes the current colour at this call, so popping the
    // matrix afterwards does not move the text. If it falls outside the view it is invalid and
    // none of the bitmaps is drawn.
    glRasterPos2f(x, y);
    glPopMatrix();
    for (const char32_t c : text) {
        // There is no range check: the text may hold only characters that are in glyphs, and
        // glyphs must start at kFirstCharacter.
        const platform::GlyphBitmap& g = glyphs[static_cast<size_t>(c - CFont::kFirstCharacter)];
        // Each call also moves the raster position by the advance, so the letters need no
        // positions of their own. A null bitmap draws nothing but still advances.
        glBitmap(g.width, g.height, g.originX, g.originY, g.advance, 0.0f, g.bits.empty() ? nullptr : g.bits.data());
    }
    glPopClientAttrib();
}

std::vector<unsigned char> BackBuffer()
{
    std::vector<unsigned char> rgba(800 * 600 * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

TEST_F(FontDrawingTest, QuadsFromTheAtlasLightExactlyThePixelsOfTheBitmaps)
{
    const std::vector<platform::GlyphBitmap> glyphs = platform::RasterizeGlyphs({"Tahoma", true, 48}, 32, 96);
    const std::string text = "Wedge & Mervin {gjpqy}";
    // Each case changes one thing that could make quads and bitmaps differ: rounding of the
    // origin, scale, blending, fog or depth. The depth flag defaults to false, so only the last
    // case names it.
    const struct {
        const char* name;
        float x, y;
        bool hudGrid, blend, fog;
        float alpha;
        bool depth = false;
    } cases[] = {
        {"pixel grid", 100.0f, 200.0f, false, false, false, 1.0f},
        {"fractional origin", 37.6f, 321.3f, false, false, false, 1.0f},
        {"HUD grid x 0..80", 5.13f, 415.0f, true, false, false, 1.0f},
        {"half-transparent over a backdrop", 60.5f, 500.0f, false, true, false, 0.5f},
        {"fogged", 80.0f, 120.0f, false, false, true, 1.0f},
        {"depth-tested against a cleared depth buffer", 80.0f, 300.0f, false, false, false, 1.0f, true},
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> frames[2];
        for (int way = 0; way < 2; ++way) {
            SetPixelProjection(800, 600);
            // 80 units over 800 pixels make one unit 10 pixels wide, so x 5.13 lies at pixel 51.3.
            // The letters must keep their size in pixels all the same.
            if (c.hudGrid) {
                glMatrixMode(GL_PROJECTION);
                glLoadIdentity();
                glOrtho(0, 80, 600, 0, -1, 1);
                glMatrixMode(GL_MODELVIEW);
            }
            // The backdrop is not black, so that blending shows: at alpha 0.5 the red part becomes
            // 0.5 * 1.0 + 0.5 * 0.2 = 0.6.
            glClearColor(0.2f, 0.3f, 0.4f, 1);
            glClearDepth(1.0);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            if (c.blend) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            }
            // The fog is linear from 0 to 3, so text one unit away keeps (3 - 1) / 3, or two
            // thirds, of its colour. Quads at another depth than the bitmaps would come out in
            // another shade.
            if (c.fog) {
                const float red[4] = {1, 0, 0, 1};
                glEnable(GL_FOG);
                glFogi(GL_FOG_MODE, GL_LINEAR);
                glFogf(GL_FOG_START, 0.0f);
                glFogf(GL_FOG_END, 3.0f);
                glFogfv(GL_FOG_COLOR, red);
            }
            // With GL_LESS the text must lie strictly nearer than the cleared depth of 1.0 to
            // appear.
            if (c.depth) {
                glEnable(GL_DEPTH_TEST);
                glDepthFunc(GL_LESS);
            }
            glColor4f(1.0f, 0.8f, 0.1f, c.alpha);
            if (way == 0)
                CFont::Instance().Print(text, c.x, c.y);
            else
                DrawWithBitmaps(glyphs, std::u32string(text.begin(), text.end()), c.x, c.y);
            // Turned off again, so the next pass starts from the same state and the depth test
            // cannot affect its drawing.
            glDisable(GL_BLEND);
            glDisable(GL_FOG);
            glDisable(GL_DEPTH_TEST);
            frames[way] = BackBuffer();
        }
        EXPECT_TRUE(frames[0] == frames[1]) << c.name;
    }
    SetPixelProjection(800, 600);
    glColor3f(1.0f, 1.0f, 1.0f);
}

// Song names are UTF-8: a Latin font draws their Latin-1 and Latin Extended-A letters as the
// bitmaps of those code points; the ASCII font leaves them out as before.
TEST_F(FontDrawingTest, ALatinFontDrawsTheAccentedLettersOfUtf8Text)
{
    // The literal is split before "d" because d is a hex digit and would be taken into the escape
    // \xb3.
    const std::string name = "\xc5\x81\xc3\xb3" "d\xc5\xba \xc3\x86sir"; // "Łódź Æsir"
    // The skipped letters take no room, so the "d" in the third place lands where a "d" alone
    // would.
    const Box asciiOnly = Draw(name);
    EXPECT_EQ(asciiOnly.left, Draw("d").left) << "the ASCII font skips Ł and ó";
    EXPECT_EQ(CFont::Instance().TextWidth("\xc3\xa9"), 0.0f);

    CFont::Instance().Create("Tahoma", 48, 0, FontCharacters::Latin);
    const std::vector<platform::GlyphBitmap> glyphs =
        platform::RasterizeGlyphs({"Tahoma", true, 48}, CFont::kFirstCharacter, CFont::kLatinCharacterCount);
    std::vector<unsigned char> frames[2];
    for (int way = 0; way < 2; ++way) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        if (way == 0)
            CFont::Instance().Print(name, 100.0f, 200.0f);
        else
            DrawWithBitmaps(glyphs, U"\u0141\u00f3d\u017a \u00c6sir", 100.0f, 200.0f);
        frames[way] = BackBuffer();
    }
    EXPECT_TRUE(frames[0] == frames[1]);
    EXPECT_GT(CFont::Instance().TextWidth("\xc3\xa9"), 0.0f);
    // The comparison is exact: the accented letter must have the very advance of the plain one,
    // with nothing added between them.
    EXPECT_EQ(CFont::Instance().TextWidth("e\xc3\xa9"), 2 * CFont::Instance().TextWidth("e")) << "é as wide as e";
    EXPECT_TRUE(Draw("\xc2\x85\xc2\x9f\xc7\x8d").Empty()) << "C1 controls and U+01CD, beyond the font";
}

TEST_F(FontDrawingTest, TextWhoseOriginLiesOutsideTheViewIsNotDrawn)
{
    // As a clipped raster position draws no bitmap, the whole text is left out.
    EXPECT_TRUE(Draw("").Empty());
    // Uses the black clear colour that Draw has left behind.
    glClear(GL_COLOR_BUFFER_BIT);
    // Part of the word would reach into the view from x -20, yet nothing of it may appear.
    CFont::Instance().Print("Wedge", -20.0f, 200.0f);
    EXPECT_TRUE(LitPixels().Empty());
    CFont::Instance().Print("Wedge", 100.0f, 700.0f);
    EXPECT_TRUE(LitPixels().Empty());
}

// A queued text keeps the place and colour it was queued with, whatever changes before the
// batch is drawn, and lights what Print would have lit then; a drawn batch is not drawn again.
TEST_F(FontDrawingTest, QueuedTextsDrawAsTheyWouldHaveBeenPrintedWhenQueued)
{
    const struct {
        const char* text;
        float x, y;
        float color[4];
    } texts[] = {
        {"Wedge", 100.0f, 200.0f, {1.0f, 0.8f, 0.1f, 1.0f}},
        {"Mervin {gjpqy}", 37.6f, 321.3f, {0.9f, 0.2f, 0.6f, 1.0f}},
        {"clipped away", -20.0f, 400.0f, {1.0f, 1.0f, 1.0f, 1.0f}},
        {"", 200.0f, 450.0f, {1.0f, 1.0f, 1.0f, 1.0f}},
        {"last", 300.0f, 500.0f, {0.6f, 1.0f, 0.3f, 1.0f}},
    };
    std::vector<unsigned char> frames[2];
    std::vector<PrintedText> recorded[2];
    for (int way = 0; way < 2; ++way) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // Each way records into its own list. Recording is switched off again before the lists go
        // out of scope.
        CFont::RecordPrints(&recorded[way]);
        for (const auto& t : texts) {
            glColor4fv(t.color);
            way == 0 ? CFont::Instance().Print(t.text, t.x, t.y) : CFont::Instance().Queue(t.text, t.x, t.y);
        }
        if (way == 1) {
            // Blue has no red or green part and the new grid is ten times coarser in x, so a queue
            // that read colour or projection only when drawn would give a different frame.
            glColor3f(0.0f, 0.0f, 1.0f);
            glMatrixMode(GL_PROJECTION); // another grid: the queued places stay
            glLoadIdentity();
            glOrtho(0, 80, 600, 0, -1, 1);
            glMatrixMode(GL_MODELVIEW);
            CFont::Instance().DrawQueued();
            SetPixelProjection(800, 600);
        }
        CFont::RecordPrints(nullptr);
        frames[way] = BackBuffer();
    }
    // Guards the comparison below: two black frames would be equal as well.
    EXPECT_FALSE(LitPixels().Empty());
    EXPECT_TRUE(frames[0] == frames[1]);
    ASSERT_EQ(recorded[1].size(), 3u) << "the clipped and the empty text draw nothing";
    for (size_t i = 0; i < recorded[1].size(); ++i) {
        EXPECT_EQ(recorded[1][i].text, recorded[0][i].text);
        EXPECT_EQ(recorded[1][i].left, recorded[0][i].left) << recorded[1][i].text;
        EXPECT_EQ(recorded[1][i].bottom, recorded[0][i].bottom) << recorded[1][i].text;
    }

    glClear(GL_COLOR_BUFFER_BIT);
    CFont::Instance().DrawQueued();
    EXPECT_TRUE(LitPixels().Empty()) << "the batch was drawn already";
    glColor3f(1.0f, 1.0f, 1.0f);
}

TEST(GlyphAtlas, GlyphsOfAnySizeGetPlacesOfTheirOwnInsideTheAtlas)
{
    // The same face at the game's sizes and at a much larger one, as for a large window.
    for (const int pixelHeight : {14, 28, 96}) {
        const auto bitmaps = platform::RasterizeGlyphs({"Harrington", true, pixelHeight}, 32, 96);
        ASSERT_EQ(bitmaps.size(), 96u);
        int width = 0, height = 0;
        // Pack returns the places in the order of the bitmaps and sets width and height to the
        // atlas size.
        const std::vector<CGlyphAtlas::Glyph> glyphs = CGlyphAtlas::Pack(bitmaps, width, height);
        ASSERT_EQ(glyphs.size(), bitmaps.size());
        EXPECT_LE(height, width * 2) << "the atlas stays about square at " << pixelHeight;
        for (size_t i = 0; i < glyphs.size(); ++i) {
            const CGlyphAtlas::Glyph& a = glyphs[i];
            EXPECT_EQ(a.width, bitmaps[i].width);
            EXPECT_EQ(a.height, bitmaps[i].height);
            EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= width && a.y + a.height <= height)
                << "glyph " << i << " at " << pixelHeight;
            // Comparing only with earlier glyphs takes each pair once: 96 * 95 / 2 = 4560 pairs.
            for (size_t j = 0; j < i; ++j) {
                const CGlyphAtlas::Glyph& b = glyphs[j];
                // Two rectangles are apart when one ends where the other begins or before, on
                // either axis. Touching is allowed: x 0 with width 10 is apart from x 10.
                const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                                   b.y + b.height <= a.y;
                // A glyph without width or height covers no pixel, so its place may coincide with
                // another.
                EXPECT_TRUE(apart || a.width == 0 || a.height == 0 || b.width == 0 || b.height == 0)
                    << "glyphs " << j << " and " << i << " overlap at " << pixelHeight;
            }
        }
    }
}

} // namespace
