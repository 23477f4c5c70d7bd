/*
 * Checks the HUD's score text and needle geometry as plain calculations, then runs small Lua
 * scripts through the HUD script singleton and inspects the textures, font, colour and pixels they
 * lead to. The fixture writes a script to a temporary file, loads it, draws frames on the
 * offscreen context and reads pixels back. The script object and the player stats are singletons
 * shared by the tests, so setup resets the stats and the slide, and teardown releases the
 * textures. Message boxes are diverted into a list that tests can compare.
 */
#include "rhythm/HudLayout.h"
#include "rhythm/HudScript.h"

#include "media/FixtureFiles.h"
#include "media/Font.h"
#include "scene/GLState.h"
#include "platform/MessageBox.h"
#include "rhythm/PlayerStats.h"
#include "support/GLContext.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>

namespace {

using hud::NeedleCorners;

// A grey 24-bit Targa of 4 by 2 pixels.
fixtures::Bytes GreyPicture()
{
    // 18 header bytes plus 4 * 2 pixels of 3 bytes makes 42 bytes. The whole buffer starts at 200,
    // then the header is zeroed, so the pixels stay grey.
    fixtures::Bytes file(18 + 4 * 2 * 3, 200);
    std::fill(file.begin(), file.begin() + 18, 0);
    // Type 2 is uncompressed true colour. Width and height are little-endian 16-bit fields at 12
    // and 14, so setting their low bytes is enough for sizes below 256.
    file[2] = 2;
    file[12] = 4;
    file[14] = 2;
    file[16] = 24;
    return file;
}

TEST(HudLayout, ScoreLinePutsEachDigitInItsPlace)
{
    struct Case {
        int score;
        const char* line;
    };
    const Case cases[] = {
        {1234567, "12    3     4     5     6    7"}, // no digit limit on the first group
        {0, "0    0     0     0     0    0"},
        {98765, "0    9     8     7     6    5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hud::ScoreLine(c.score), c.line) << c.score;
}

TEST(HudLayout, NeedleLeansWithMorale)
{
    struct Case {
        int morale;
        float slide;
        hud::Point corners[4];
    };
    // A smaller slide moves the needle right by the difference: 30 to 10 takes x from 59.45 to
    // 79.45 and leaves y alone. Above 50 the corners move linearly, and 101 carries on past 100:
    // the first x gains 9.4 over 50 points, or 0.188 a point, giving 68.85 + 0.188 = 69.038.
    // Morale 0 has its own lean, not the mirror image of 100.
    const Case cases[] = {
        {50, 30.0f, {{59.45f, 377.0f}, {76.85f, 377.0f}, {76.85f, 452.0f}, {59.45f, 452.0f}}},
        {50, 10.0f, {{79.45f, 377.0f}, {96.85f, 377.0f}, {96.85f, 452.0f}, {79.45f, 452.0f}}},
        {100, 30.0f, {{68.85f, 351.0f}, {76.45f, 463.0f}, {68.45f, 508.0f}, {62.25f, 378.0f}}},
        {75, 30.0f, {{64.15f, 364.0f}, {76.65f, 420.0f}, {72.65f, 480.0f}, {60.85f, 415.0f}}},
        {101, 30.0f, {{69.038f, 350.48f}, {76.442f, 464.72f}, {68.282f, 509.12f}, {62.306f, 376.52f}}},
        {0, 30.0f, {{59.05f, 493.0f}, {66.85f, 325.0f}, {74.25f, 350.0f}, {67.05f, 516.0f}}},
    };
    for (const Case& c : cases) {
        const hud::NeedleQuad quad = NeedleCorners(c.morale, c.slide);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(quad.corner[i].x, c.corners[i].x, 1e-3) << "morale " << c.morale << " corner " << i;
            EXPECT_NEAR(quad.corner[i].y, c.corners[i].y, 1e-3) << "morale " << c.morale << " corner " << i;
        }
    }
}

// The HUD on the offscreen context with scripts written for each test.
class HudTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_GL_CONTEXT();
        setenv("FONTCONFIG_FILE", BARDWYN_FONTS_CONF, 0);
        // The hook captures this fixture, so TearDown has to clear it before the fixture and its
        // message list are destroyed.
        platform::SetMessageBoxHook([this](const std::string& text, const std::string& caption) {
            messages.push_back(caption + ": " + text);
        });
        // Assigning into the singleton keeps its address, so the stats reference held by the
        // fixture stays valid.
        CPlayerStats::Instance() = CPlayerStats();
        hudScript.ResetSlide();
    }
    void TearDown() override
    {
        hudScript.ReleaseTextures();
        platform::SetMessageBoxHook({});
    }

    void Run(const std::string& script)
    {
        // The script file lives until this function returns, which covers the whole of Load.
        fixtures::TempFile file("hud.lua", fixtures::Bytes(script.begin(), script.end()));
        hudScript.Load(file.Path().c_str());
    }

    // Gives 0 for a slot without a picture: name 0 binds the default texture, which has no image
    // here. The texture stays bound afterwards.
    static int Width(unsigned int texture)
    {
        glBindTexture(GL_TEXTURE_2D, texture);
        GLint width = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        return width;
    }

    // Dark pixels (text in opaque black) inside a screen rectangle.
    static int Ink(int x0, int x1, int y0, int y1)
    {
        // Both ends of the ranges are included. The count relies on the white background that
        // DrawFrame clears to, since a dark background would count as ink.
        int ink = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const testsupport::Pixel p = testsupport::ReadPixel(x, y);
                ink += p.r < 40 && p.g < 40 && p.b < 40 ? 1 : 0;
            }
        return ink;
    }

    void DrawFrame(float dt, bool enemyBar = false)
    {
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        hudScript.Draw(dt, enemyBar);
    }

    CHudScript& hudScript = CHudScript::Instance();
    CPlayerStats& stats = CPlayerStats::Instance();
    std::vector<std::string> messages;
    fixtures::TempFile picture{"hud.tga", GreyPicture()};
};

TEST_F(HudTest, KeysMatchWithoutCaseAndUnknownKeysTouchNothing)
{
    // 'NEEDLE' is not a key, the slot's key being 'MORALE_NEEDLE', so that slot must stay empty
    // and no message may appear.
    Run("SetHudImage('" + picture.Path() + "', 'morale')\n"
        "SetHudImage('" + picture.Path() + "', 'Score_Combo')\n"
        "SetHudImage('" + picture.Path() + "', 'NEEDLE')\n");
    EXPECT_EQ(Width(hudScript.Texture(kHudMorale)), 4);
    EXPECT_EQ(Width(hudScript.Texture(kHudScoreCombo)), 4);
    EXPECT_EQ(Width(hudScript.Texture(kHudMoraleNeedle)), 0);
    EXPECT_EQ(Width(hudScript.Texture(kHudParty)), 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(HudTest, FunctionsGiveBackTheirFirstArgumentOrNothing)
{
    // The script reports its return values through the colour: the first two components become 1
    // when the loaded path came back and the missing picture gave nil, and the third is the 0.25
    // returned by the first colour call. The 7 shows that components are not clamped to 1.
    Run("local loaded = SetHudImage('" + picture.Path() + "', 'PARTY')\n"
        "local missing = SetHudImage('no/such.tga', 'MORALE')\n"
        "local colour = SetHudFontColor(0.25, 0, 0, 0)\n"
        "SetHudFontColor(loaded == '" + picture.Path() + "' and 1 or 0, missing == nil and 1 or 0, colour, 7)\n");
    const float* colour = hudScript.FontColour();
    EXPECT_EQ(colour[0], 1.0f);
    EXPECT_EQ(colour[1], 1.0f);
    EXPECT_EQ(colour[2], 0.25f);
    EXPECT_EQ(colour[3], 7.0f);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "..Error..: Error with file.");
}

TEST_F(HudTest, ScriptErrorKeepsWhatWasSetBefore)
{
    // The error stops the script before its last call, so the colour must remain 0.1 to 0.4 rather
    // than turn to 1.
    Run("SetHudFontColor(0.1, 0.2, 0.3, 0.4)\n"
        "SetHudImage('" + picture.Path() + "', 'MORALE_NEEDLE')\n"
        "error('half-way')\n"
        "SetHudFontColor(1, 1, 1, 1)\n");
    EXPECT_FLOAT_EQ(hudScript.FontColour()[0], 0.1f);
    EXPECT_FLOAT_EQ(hudScript.FontColour()[3], 0.4f);
    EXPECT_EQ(Width(hudScript.Texture(kHudMoraleNeedle)), 4);

    // Too few arguments, a syntax error, a missing script: nothing breaks.
    Run("SetHudImage()\nSetFontSize()\nSetHudFontColor(1)\n");
    Run("this is not lua");
    hudScript.Load("no/such/Hud.lua");
    EXPECT_TRUE(messages.empty());
}

// The bright pixels of a word printed white on black with the font in force.
std::vector<bool> PrintedShape()
{
    // Samples every second pixel in both directions, row by row, giving 400 * 300 entries. Two
    // fonts can then be compared by their output alone.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    BeginOverlay2D();
    glDisable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    CFont::Instance().Print("Hamlet", 100, 300);
    std::vector<bool> shape;
    for (int y = 0; y < 600; y += 2)
        for (int x = 0; x < 800; x += 2)
            shape.push_back(testsupport::ReadPixel(x, y).r > 128);
    return shape;
}

TEST_F(HudTest, FontSizesNoScreenFontHasAreHeldToTheLargest)
{
    const struct Case {
        const char* size;
        int height;
    } cases[] = {{"5000", 512}, {"-1e12", -512}, {"0/0", 0}, {"14.7", 14}};
    // The scripted shape has to be captured before Create replaces the font in force with one of
    // the expected height. 0/0 is NaN in Lua and must act as height 0, while 14.7 loses its
    // fraction.
    for (const Case& c : cases) {
        Run(std::string("SetFontSize('Tahoma', ") + c.size + ")\n");
        ASSERT_TRUE(hudScript.HasFont()) << c.size;
        const std::vector<bool> scripted = PrintedShape();
        CFont::Instance().Create("Tahoma", c.height, 0);
        EXPECT_EQ(PrintedShape(), scripted) << c.size;
    }
    // Control for the loop above: if 14 and 512 printed alike, the equal shapes would prove
    // nothing.
    CFont::Instance().Create("Tahoma", 14, 0);
    const std::vector<bool> fourteen = PrintedShape();
    CFont::Instance().Create("Tahoma", 512, 0);
    EXPECT_NE(PrintedShape(), fourteen) << "the height shows";
}

TEST_F(HudTest, EachLoadFreesThePreviousTextures)
{
    Run("for _, key in ipairs({'SCORE_COMBO', 'MORALE', 'MORALE_NEEDLE', 'PARTY'}) do\n"
        "  SetHudImage('" + picture.Path() + "', key)\n"
        "end\n");
    unsigned int first[kHudTextureCount];
    for (int slot = 0; slot < kHudTextureCount; ++slot) {
        // The names are kept here because the next load empties the slots.
        first[slot] = hudScript.Texture(static_cast<HudTexture>(slot));
        ASSERT_TRUE(glIsTexture(first[slot]));
    }
    // An empty script creates no textures, so OpenGL cannot hand the freed names out again and
    // make the check below fail.
    Run("");
    for (int slot = 0; slot < kHudTextureCount; ++slot)
        EXPECT_FALSE(glIsTexture(first[slot])) << "slot " << slot;
    hudScript.ReleaseTextures();
    EXPECT_EQ(hudScript.Texture(kHudMorale), 0u);
}

TEST_F(HudTest, ScoreTextAppearsWhenTheSlideReaches30)
{
    Run("SetFontSize('Tahoma', 14)\n");
    ASSERT_TRUE(hudScript.HasFont());
    stats.score = 1234567;
    stats.multiplier = 3;
    // The score line at (51, 384) and the multiplier line at (115, 480) in pixels.
    const int scoreInk[4] = {45, 300, 370, 386};
    const int multiplierInk[4] = {110, 160, 466, 482};
    // 24 frames of 0.1 s and one of 0.05 s make 2.45 s, still short of the end. The next 0.05 s
    // reaches 2.5 s, where the slide is exactly 30 and the text appears.
    for (int frame = 0; frame < 24; ++frame) {
        DrawFrame(0.1f);
        EXPECT_LT(hudScript.Slide(), 30.0f);
        EXPECT_EQ(Ink(scoreInk[0], scoreInk[1], scoreInk[2], scoreInk[3]), 0) << "slide " << hudScript.Slide();
    }
    DrawFrame(0.05f);
    EXPECT_LT(hudScript.Slide(), 30.0f);
    EXPECT_EQ(Ink(scoreInk[0], scoreInk[1], scoreInk[2], scoreInk[3]), 0);
    DrawFrame(0.05f);
    EXPECT_EQ(hudScript.Slide(), 30.0f);
    EXPECT_GT(Ink(scoreInk[0], scoreInk[1], scoreInk[2], scoreInk[3]), 20);
    EXPECT_GT(Ink(multiplierInk[0], multiplierInk[1], multiplierInk[2], multiplierInk[3]), 10);
    EXPECT_TRUE(hudScript.Draw(0.0f, false));
}

TEST_F(HudTest, StreakMarksShowDuringTheSlide)
{
    Run("SetFontSize('Tahoma', 14)\n");
    stats.streak = 3;
    DrawFrame(0.1f);
    // Left edges of the five mark boxes, each 8 pixels wide. A streak of 3 must leave ink in the
    // first three and none in the last two.
    const int markX[5] = {46, 63, 79, 96, 111};
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ(Ink(markX[j], markX[j] + 7, 404, 416) > 0, j < 3) << "mark " << j + 1;
}

TEST_F(HudTest, EnemyBarWidthFollowsTheEnemyLife)
{
    stats.SetEnemyMaxLife(100);
    struct Case {
        int life;
        bool shown;
        int rightEdge; // pixels; -1 for no bar
    };
    // The bar starts at x = 250 and is 300 pixels wide at full life, so 50 of 100 ends at 250 +
    // 150 = 400. Life 0 and a bar not asked for both leave the place empty.
    const Case cases[] = {{50, true, 400}, {100, true, 550}, {0, true, -1}, {50, false, -1}};
    for (const Case& c : cases) {
        stats.SetEnemyLife(c.life);
        DrawFrame(0.0f, c.shown);
        auto yellow = [](int x) {
            const testsupport::Pixel p = testsupport::ReadPixel(x, 37);
            return p.r > 240 && p.g > 240 && p.b < 20;
        };
        if (c.rightEdge < 0) {
            EXPECT_FALSE(yellow(252)) << c.life;
            continue;
        }
        // The probes sit 2 or 3 pixels to either side of the expected edges, so rounding at the
        // border does not matter.
        EXPECT_TRUE(yellow(252)) << c.life;
        EXPECT_TRUE(yellow(c.rightEdge - 3)) << c.life;
        EXPECT_FALSE(yellow(c.rightEdge + 3)) << c.life;
        EXPECT_FALSE(yellow(247)) << c.life;
    }
}

} // namespace
