#include "media/Font.h"
#include "platform/FontRasterizer.h"
#include "scene/GLState.h"
#include "support/GLContext.h"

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
    ASSERT_TRUE(kFontConfigSet);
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

int SetBits(const platform::GlyphBitmap& glyph)
{
    return std::accumulate(glyph.bits.begin(), glyph.bits.end(), 0,
                           [](int sum, unsigned char byte) { return sum + __builtin_popcount(byte); });
}

TEST(FontRasterizer, GlyphsSitOnTheBaselineAtTheRequestedHeight)
{
    const int height = 40;
    const std::vector<platform::GlyphBitmap> glyphs = platform::RasterizeGlyphs({"Tahoma", true, height}, 32, 96);
    ASSERT_EQ(glyphs.size(), 96u);
    const platform::GlyphBitmap& space = glyphs[0];
    EXPECT_EQ(SetBits(space), 0);
    EXPECT_GT(space.advance, 0.0f);

    const platform::GlyphBitmap& h = glyphs['H' - 32];
    EXPECT_EQ(h.originY, 0.0f) << "H stands on the baseline";
    EXPECT_GE(h.height, height * 6 / 10);
    EXPECT_LE(h.height, height * 8 / 10);
    EXPECT_GT(h.advance, static_cast<float>(h.width));
    EXPECT_EQ(h.bits.size(), static_cast<size_t>((h.width + 7) / 8 * h.height));
    EXPECT_GT(glyphs['g' - 32].originY, 0.0f) << "g reaches below the baseline";
}

TEST(FontRasterizer, FaceWithoutBoldIsEmboldened)
{
    // The script face comes in one weight only; asking for bold thickens its strokes.
    const auto regular = platform::RasterizeGlyphs({"Gigi", false, 48}, 'W', 1);
    const auto bold = platform::RasterizeGlyphs({"Gigi", true, 48}, 'W', 1);
    ASSERT_EQ(regular.size(), 1u);
    ASSERT_EQ(bold.size(), 1u);
    EXPECT_GT(SetBits(bold[0]), SetBits(regular[0]) * 11 / 10);
}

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
    for (int row = 0; row < 600; ++row)
        for (int x = 0; x < 800; ++x)
            if (rgba[(static_cast<size_t>(row) * 800 + x) * 4] > 128) {
                const int y = 599 - row;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

class FontDrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_GL_CONTEXT();
        SetPixelProjection(800, 600);
        for (GLenum cap : {GL_TEXTURE_2D, GL_DEPTH_TEST, GL_FOG, GL_BLEND, GL_LIGHTING})
            glDisable(cap);
        glColor3f(1.0f, 1.0f, 1.0f);
        CFont::Instance().Create("Tahoma", 48, 0);
    }
    void TearDown() override { CFont::DeleteInstance(); }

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
    EXPECT_EQ(hh.right, h.right + static_cast<int>(advance));
    EXPECT_EQ(hh.bottom, 199);

    EXPECT_GT(Draw("g").bottom, 205) << "a descender reaches below the baseline";
}

TEST_F(FontDrawingTest, NothingIsDrawnForEmptyOrUnprintableText)
{
    EXPECT_TRUE(Draw("").Empty());
    EXPECT_TRUE(Draw("\x01\x1f\x80\xff").Empty());
    const Box plain = Draw("H");
    const Box mixed = Draw("\x05H\xc8");
    EXPECT_EQ(mixed.left, plain.left);
    EXPECT_EQ(mixed.right, plain.right);
}

TEST_F(FontDrawingTest, RebuildingChangesAllLaterTextAndFreesTheOldLists)
{
    const Box sans = Draw("Wedge");
    const GLuint oldBase = CFont::Instance().ListBase();
    CFont::Instance().Create("Gigi", 60, 0); // another face (the display face) and height
    const GLuint newBase = CFont::Instance().ListBase();
    for (GLuint name = oldBase; name < oldBase + CFont::kCharacterCount; ++name) {
        const bool reused = name >= newBase && name < newBase + CFont::kCharacterCount;
        EXPECT_TRUE(reused || !glIsList(name)) << "list " << name << " of the previous font";
    }
    const Box script = Draw("Wedge");
    EXPECT_NE(sans.right, script.right);
    EXPECT_NE(sans.top, script.top);
}

} // namespace
