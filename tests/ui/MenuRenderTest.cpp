/*
 * Draws menu pages into the back buffer and judges them by the pixels read back from it. A test
 * writes a Lua script and, where needed, pictures into the scratch folder of MenuTest, loads the
 * script as a numbered page, sets alpha, slide or selection on it, and calls Draw for one frame.
 * CountPixels, Brightest and the column scans then look for ink in rectangles of an 800 by 600
 * window whose rows count from the top. The sound, score and menu objects outlive a test, so what
 * one changes in them has to be put back.
 */
#include "ui/MenuTestSupport.h"

#include "app/GammaRamp.h"
#include "media/Font.h"
#include "media/ScreenLayout.h"
#include "media/SoundManager.h"
#include "rhythm/HighScores.h"
#include "rhythm/PlayerStats.h"
#include "scene/GLState.h"
#include "support/GLContext.h"
#include "ui/MenuPages.h"

#include <GL/gl.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Since both ends count, a single column has left equal to right; the column scans further down
// depend on that.
struct Rect {
    int left, top, right, bottom; // inclusive, screen pixels from the top left
};

using testsupport::Pixel;
using PixelTest = std::function<bool(const Pixel&)>;

// Reads the rectangle back from the back buffer and counts the pixels that pass the test. The
// frame has to be drawn already, and right and bottom may not lie before left and top, as the
// sizes below would then go wrong.
int CountPixels(const Rect& rect, const PixelTest& test)
{
    const int w = rect.right - rect.left + 1, h = rect.bottom - rect.top + 1;
    std::vector<Pixel> pixels(static_cast<size_t>(w * h));
    glReadBuffer(GL_BACK);
    // The vector holds exactly w * h pixels, so the rows must arrive without padding; an alignment
    // of 8 would pad odd widths and write past its end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // OpenGL counts rows from the bottom, so the block starts at the flipped bottom edge: for rows
    // 75 to 105 that is y 599 - 105 = 494, with a height of 31. The rows arrive bottom first,
    // which does not matter to a count.
    glReadPixels(rect.left, 599 - rect.bottom, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int count = 0;
    for (const Pixel& p : pixels)
        count += test(p) ? 1 : 0;
    return count;
}

// Uses CountPixels as a plain visitor: the lambda keeps the largest channel value seen and returns
// false, so the count itself is thrown away. Black gives 0.
int Brightest(const Rect& rect)
{
    int brightest = 0;
    CountPixels(rect, [&brightest](const Pixel& p) {
        brightest = std::max({brightest, int(p.r), int(p.g), int(p.b)});
        return false;
    });
    return brightest;
}

// The limits leave a gap between 60 and 200, so a half-covered pixel at the smoothed edge of a
// glyph counts as neither dark nor bright.
bool Dark(const Pixel& p) { return p.r < 60 && p.g < 60 && p.b < 60; }
bool Bright(const Pixel& p) { return p.r > 200 && p.g > 200 && p.b > 200; }
bool Yellow(const Pixel& p) { return p.r > 200 && p.g > 200 && p.b < 60; }

// Fixes the layout to 800 by 600 and clears to a grey from 0 to 1. Tests for white ink start from
// black, tests for dark ink from white (1.0).
void BeginFrame(float grey)
{
    SetPixelProjection(800, 600);
    glClearColor(grey, grey, grey, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Row 0 is the bottom line of the picture, as WriteBitmap stores it, and colours read 0xRRGGBB. A
// picture drawn upside down therefore shows blue at the top.
uint32_t BlueBottomRedTop(int row) { return row == 0 ? 0x0000FFu : 0xFF0000u; }
uint32_t Black(int) { return 0x000000u; }

// Adds to MenuTest a known font and a way to draw a single frame of a chosen page.
class MenuRenderTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // A skip inside the base SetUp returns from that function alone, so it has to be asked for
        // here before the font is created.
        if (IsSkipped())
            return;
        // The rectangles in the tests are measured for known glyph sizes; a test that needs
        // another height creates the font again.
        CFont::Instance().Create("Tahoma", 24, 0);
    }

    // Switches the page by hand and renders without calling Update, so no time passes and the
    // alpha and slide a test has set are the ones drawn.
    void Draw(int page, float grey = 0.0f)
    {
        g_currentPage = page;
        BeginFrame(grey);
        menu.Render();
    }
};

// The two-row picture is stretched over the window, so y 20 lies in its red half and y 580 in its
// blue one. Over black, an alpha of 0.5 leaves 0.5 x 255, about 128.
TEST_F(MenuRenderTest, BackgroundShowsItsBottomRowAtTheBottomFadedByThePageAlpha)
{
    WriteBitmap("Assets/bg.bmp", 2, 2, BlueBottomRedTop);
    struct Case {
        float alpha;
        int full;
    };
    const Case cases[] = {{1.0f, 255}, {0.5f, 128}, {0.0f, 0}};
    for (const Case& c : cases) {
        MenuPage& page = LoadScript(5, "SetBackground('Assets/bg.bmp')");
        page.alpha = c.alpha;
        // GL_REPLACE differs from OpenGL's default GL_MODULATE, so a mode left behind by the
        // drawing shows in the query at the end of the loop.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        Draw(5);
        const Pixel top = testsupport::ReadPixel(400, 20), bottom = testsupport::ReadPixel(400, 580);
        EXPECT_NEAR(top.r, c.full, 3) << c.alpha;
        EXPECT_LE(top.b, 3) << c.alpha;
        EXPECT_NEAR(bottom.b, c.full, 3) << c.alpha;
        EXPECT_LE(bottom.r, 3) << c.alpha;
        GLint mode = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
        EXPECT_EQ(mode, GL_REPLACE) << "the loaders' environment is left as it was";
    }
}

// Different in every pixel, and neither mirrored nor turned into itself.
uint32_t PixelPattern(int x, int row)
{
    // Red and green hold the low eight bits of x and row; blue holds their higher bits and a
    // diagonal pattern in its low four. For x 300 and row 10 that gives red 44, green 10 and blue
    // 64 + 0 + 330 % 16 = 74, or 0x2C0A4A.
    return static_cast<uint32_t>((x & 0xFF) << 16 | (row & 0xFF) << 8 | ((x >> 8) << 6 | (row >> 8) << 4 | (x + 3 * row) % 16));
}

// Clearing to mid grey first makes a pixel the picture misses count as wrong, unless the pattern
// happens to hold that same grey there.
TEST_F(MenuRenderTest, AnOpaqueBackgroundOfTheLayoutsSizeShowsEveryPixelOfItsPictureAndCoversTheScreen)
{
    WriteBitmap("Assets/bg.bmp", 800, 600, PixelPattern);
    LoadScript(5, "SetBackground('Assets/bg.bmp')").alpha = 1.0f;
    glEnable(GL_FOG); // neither fog nor the colour reaches a picture copied as it is
    glColor4f(0.2f, 0.3f, 0.4f, 0.5f);
    Draw(5, 0.5f);
    // Fog is global OpenGL state and would tint what later tests draw.
    glDisable(GL_FOG);
    std::vector<Pixel> screen(800 * 600);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, screen.data());
    int wrong = 0;
    // Row 0 is the bottom line both in glReadPixels and in the bitmap, so the two are compared
    // without a flip. Mismatches are summed up, as one expectation per pixel would mean 480000 of
    // them.
    for (int row = 0; row < 600; ++row)
        for (int x = 0; x < 800; ++x) {
            const Pixel& p = screen[static_cast<size_t>(row * 800 + x)];
            wrong += (uint32_t{p.r} << 16 | uint32_t{p.g} << 8 | p.b) != PixelPattern(x, row) ? 1 : 0;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(menu.CoversScreen());
}

// Changes one condition at a time from the case that covers. CoversScreen is asked without drawing
// first, so its answer has to come from the page's state and the screen size.
TEST_F(MenuRenderTest, OnlyAnOpaqueBackgroundOverTheWholeWindowCoversTheScreen)
{
    WriteBitmap("Assets/bg.bmp", 2, 2, BlueBottomRedTop);
    const struct Case {
        const char* what;
        int page;
        const char* script;
        float alpha;
        int screenWidth;
        bool covers;
    } cases[] = {
        {"opaque background", 5, "SetBackground('Assets/bg.bmp')", 1.0f, 800, true},
        {"fading in", 5, "SetBackground('Assets/bg.bmp')", 0.99f, 800, false},
        {"bars beside the layout", 5, "SetBackground('Assets/bg.bmp')", 1.0f, 1000, false},
        {"no background", 8, "SetPageTitle('Title', 100, 100)", 1.0f, 800, false},
    };
    for (const Case& c : cases) {
        LoadScript(c.page, c.script).alpha = c.alpha;
        g_currentPage = c.page;
        SetScreenSize(c.screenWidth, 600);
        EXPECT_EQ(menu.CoversScreen(), c.covers) << c.what;
        // The screen size is shared state; the next case and later tests expect 800 by 600 again.
        SetScreenSize(800, 600);
    }
}

// Swaps the file between drawings to find out when it is read. Black after the load proves the
// load did not read it, black after the red picture returns proves the first reading is kept, and
// red comes back once ReleaseBackgrounds has dropped it.
TEST_F(MenuRenderTest, ABackgroundIsReadWhenItsPageIsFirstDrawnAndAgainAfterARelease)
{
    WriteBitmap("Assets/bg.bmp", 2, 2, BlueBottomRedTop);
    LoadScript(5, "SetBackground('Assets/bg.bmp')").alpha = 1.0f;
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // Draws the page and samples the upper half, where BlueBottomRedTop gives red 255 and Black
    // gives 0.
    const auto topRed = [this] {
        Draw(5);
        return testsupport::ReadPixel(400, 20).r;
    };
    WriteBitmap("Assets/bg.bmp", 2, 2, Black); // after the load, before the first drawing
    EXPECT_LE(topRed(), 3) << "read when first drawn";
    WriteBitmap("Assets/bg.bmp", 2, 2, BlueBottomRedTop);
    EXPECT_LE(topRed(), 3) << "read once";
    menu.ReleaseBackgrounds();
    EXPECT_GE(topRed(), 252) << "read again after a release";
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ(mode, GL_REPLACE) << "a read while drawing leaves the environment as it was";
}

// With the hint pictures turned white, a hint drawn by mistake would show up as bright pixels. The
// text bands reach from 25 pixels above a label's y to 5 below it.
TEST_F(MenuRenderTest, PageWithoutBackgroundDrawsTitleAndButtonsOnly)
{
    ReinitializeWithWhitePictures();
    LoadScript(8, "SetPageTitle('Title', 100, 100) AddButton('Button', 100, 300, 'GAME')");
    Draw(8, 0.2f);
    EXPECT_GT(CountPixels({100, 75, 250, 105}, Bright), 20) << "title";
    EXPECT_GT(CountPixels({100, 275, 250, 305}, Bright), 20) << "button";
    EXPECT_EQ(CountPixels({416, 512, 708, 563}, Bright), 0) << "no continue hint without a background";
    // A spot with no text keeps the clear colour: 0.2 x 255 = 51.
    EXPECT_NEAR(testsupport::ReadPixel(700, 300).r, 51, 2);
}

TEST_F(MenuRenderTest, LabelAlphaIsTheColourAlphaTimesThePageAlpha)
{
    MenuPage& page = LoadScript(5, "SetSelectedColor(1, 0, 0, 1) SetNonSelectedColor(1, 1, 1, 0.8) "
                                   "AddButton('Selected', 100, 200, 'NULL') AddButton('Other', 100, 300, 'NULL')");
    page.alpha = 0.5f;
    Draw(5);
    // Smoothed glyph edges are fainter than the label's alpha, so the brightest pixel is the one
    // to measure: 0.5 x 0.8 x 255 = 102.
    EXPECT_NEAR(Brightest({100, 270, 300, 305}), 102, 3) << "0.5 x 0.8 of white over black";
    // The first button is selected after loading. Its red at alpha 1 x 0.5 comes to about 127,
    // hence a limit of 100 and not the 200 of the colour tests above.
    EXPECT_EQ(CountPixels({100, 170, 300, 205}, [](const Pixel& p) { return p.r > 100 && p.g == 0; }) > 10, true)
        << "the selected label in the selected colour";
}

TEST_F(MenuRenderTest, SlideOffsetMovesTheLabels)
{
    MenuPage& page = LoadScript(5, "AddButton('Moved', 100, 300, 'NULL')");
    // The label should start at 100 + 300 = 400, so the first box covers the old place and stops
    // short of the new one.
    page.slideX = 300.0f;
    Draw(5);
    EXPECT_EQ(CountPixels({100, 270, 380, 305}, Bright), 0);
    EXPECT_GT(CountPixels({400, 270, 600, 305}, Bright), 20);
}

TEST_F(MenuRenderTest, OptionBarsShowTheSettingsAndWhichOneTheStrumBarChanges)
{
    CSoundManager& sound = CSoundManager::Instance();
    // The volumes belong to a singleton shared with other tests, so they are kept here and
    // restored at the end.
    const float effects = sound.GetEffectsVolume(), music = sound.GetMusicVolume();
    sound.SetEffectsVolume(0.5f);
    sound.SetMusicVolume(1.0f);
    CGammaRamp::Instance().SetBrightness(1.0f);
    MenuPage& page = LoadScript(4, "AddButton('Effects', 100, 206, 'SOUND')");
    page.effect = MenuEffect::Idle;
    // On white, the filled part of a bar and its outline are dark and the empty part stays bright.
    // A sample on either side of the expected end, such as 400 and 440 for one half, pins down the
    // fill.
    Draw(4, 1.0f);
    EXPECT_TRUE(Dark(testsupport::ReadPixel(400, 198)));
    EXPECT_TRUE(Bright(testsupport::ReadPixel(440, 198))) << "half of the effects bar is empty";
    EXPECT_TRUE(Dark(testsupport::ReadPixel(495, 244))) << "the music bar is full";
    EXPECT_TRUE(Dark(testsupport::ReadPixel(420, 290)));
    EXPECT_TRUE(Bright(testsupport::ReadPixel(440, 290))) << "brightness 1 fills half of its bar";
    EXPECT_TRUE(Dark(testsupport::ReadPixel(500, 198))) << "outline";
    // The box straddles the right edge of the outline near x 500, so it finds the yellow without
    // hitting the exact column.
    EXPECT_EQ(CountPixels({497, 188, 503, 208}, Yellow), 0);

    Confirm(); // the strum bar now changes the effects volume
    Draw(4, 1.0f);
    EXPECT_GT(CountPixels({497, 188, 503, 208}, Yellow), 10) << "the effects outline turns yellow";
    EXPECT_EQ(CountPixels({497, 234, 503, 254}, Yellow), 0);
    Confirm();
    sound.SetEffectsVolume(effects);
    sound.SetMusicVolume(music);
}

// On a black background the white glow picture is what lights the samples. One sample column
// stands inside the place of each choice, and just the column of the selected one may be bright.
TEST_F(MenuRenderTest, DifficultyGlowStandsBehindTheSelectedChoice)
{
    ReinitializeWithWhitePictures();
    WriteBitmap("Assets/black.bmp", 2, 2, Black);
    struct Case {
        int selected;
        int litX; // a column inside the glow
    };
    const Case cases[] = {{0, 136}, {1, 408}, {2, 669}};
    for (const Case& c : cases) {
        MenuPage& page = LoadScript(7, "SetBackground('Assets/black.bmp') AddButton('E', 0, 0, 'EASY') "
                                       "AddButton('M', 0, 0, 'MEDIUM') AddButton('H', 0, 0, 'HARD')");
        // Loading selects the first button, so the choice is set after the load and before the
        // drawing.
        page.Select(c.selected);
        Draw(7);
        for (const int x : {136, 408, 669})
            EXPECT_EQ(Bright(testsupport::ReadPixel(x, 300)), x == c.litX) << "selected " << c.selected << " x " << x;
        EXPECT_FALSE(Bright(testsupport::ReadPixel(c.litX, 50))) << "the glow starts below y 60";
    }
}

// The pictures are white and the background black, so one pixel per hint tells whether it was
// drawn. With a score of 1000 against a table of zeros, page 13 asks for initials until
// initialsDone is set, and shows other hints before than after.
TEST_F(MenuRenderTest, HintPicturesFollowThePageAndItsState)
{
    ReinitializeWithWhitePictures();
    WriteBitmap("Assets/black.bmp", 2, 2, Black);
    CHighScores table; // five entries of 0: any score above 0 qualifies
    CPlayerStats& stats = CPlayerStats::Instance();
    const CPlayerStats saved = stats;
    stats.score = 1000;

    // One point of each hint picture that no other hint covers.
    enum Probe { kLoadingContinue, kScoreContinue, kUpDown, kSelect, kBack, kEnter, kProbeCount };
    // Both arrays are indexed by Probe, so a new probe needs an entry in each, in the order of the
    // enum.
    const int probeX[kProbeCount] = {600, 432, 120, 259, 580, 700};
    const int probeY[kProbeCount] = {530, 575, 575, 575, 575, 575};
    struct Case {
        int page;
        bool loading;
        bool initialsDone;
        // The probes that must be bright; those left out must not be, so an unexpected hint fails
        // the case too.
        std::vector<Probe> lit;
    };
    const Case cases[] = {
        {8, false, true, {}}, // the page's own button is its one call to play
        {8, true, true, {}},
        {12, false, false, {kScoreContinue}},
        {13, false, false, {kUpDown, kSelect, kBack, kEnter}},
        {13, false, true, {kScoreContinue}},
        {5, false, true, {}},
    };
    for (const Case& c : cases) {
        LoadScript(c.page, "SetBackground('Assets/black.bmp')");
        menu.loading = c.loading;
        menu.initialsDone = c.initialsDone;
        // The menu holds a pointer to the local table, which has to outlive the drawings; TearDown
        // sets it back to null.
        menu.highScores = &table;
        Draw(c.page);
        for (int probe = 0; probe < kProbeCount; ++probe) {
            const bool expected = std::find(c.lit.begin(), c.lit.end(), probe) != c.lit.end();
            EXPECT_EQ(Bright(testsupport::ReadPixel(probeX[probe], probeY[probe])), expected)
                << "page " << c.page << " loading " << c.loading << " probe " << probe;
        }
    }
    // TearDown resets initialsDone and highScores but not loading, so that is done here.
    menu.loading = false;
    stats = saved;
}

// Leftmost column with a dark pixel in the band of rows, or -1.
int LeftmostDark(int top, int bottom, int fromX = 0, int toX = 799)
{
    // Reads one column at a time from the left. As -1 lies below every column, a result of 0 or
    // more also tells that the band holds ink at all.
    for (int x = fromX; x <= toX; ++x)
        if (CountPixels({x, top, x, bottom}, Dark) > 0)
            return x;
    return -1;
}

TEST_F(MenuRenderTest, LoadingPageShowsTheChosenInstructionsAndItsButtonOnceLoaded)
{
    // The lines stand 22 pixels apart and the bands below are cut for this height; the 24 pixel
    // font from SetUp would spill into neighbouring bands.
    CFont::Instance().Create("Tahoma", 14, 0);
    LoadScript(8, "SetNonSelectedColor(0, 0, 0, 1) SetSelectedColor(0, 0, 0, 1) AddButton('Play', 600, 470, 'GAME')");
    // Page 0 has lines at 250 and 272, page 1 at 270 and 292, page 2 at 270.
    struct Case {
        int instructionPage;
        bool band250, band270, band292;
    };
    // Rows 240 to 249 catch just the line at 250, and 283 to 291 just the one at 292. Rows 260 to
    // 266 catch the upper part of a line at 270 or 272, so that band is filled on all three pages.
    const Case cases[] = {{0, true, true, false}, {1, false, true, true}, {2, false, true, false}};
    for (const Case& c : cases) {
        menu.instructionPage = c.instructionPage;
        menu.loading = true;
        Draw(8, 1.0f);
        EXPECT_EQ(LeftmostDark(240, 249) >= 0, c.band250) << c.instructionPage;
        EXPECT_EQ(LeftmostDark(260, 266) >= 0, c.band270) << c.instructionPage;
        EXPECT_EQ(LeftmostDark(283, 291) >= 0, c.band292) << c.instructionPage;
        // The block of lines stands centred on the page, its lines at one margin.
        const int left = LeftmostDark(236, 390);
        // Scans from the right edge until the first inked column. Rows 236 to 390 leave out the
        // button at 470, which would shift the middle.
        int right = -1;
        for (int x = 799; x >= 0 && right < 0; --x)
            if (CountPixels({x, 236, x, 390}, Dark) > 0)
                right = x;
        // On a blank page both ends would be -1 and their middle would mean nothing, so the test
        // stops here.
        ASSERT_GE(left, 0);
        EXPECT_NEAR((left + right) / 2, 400, 4) << c.instructionPage << ": from " << left << " to " << right;
        EXPECT_EQ(CountPixels({600, 455, 700, 472}, Dark), 0) << "no button while the level loads";
        menu.loading = false;
        Draw(8, 1.0f);
        EXPECT_GT(CountPixels({600, 455, 700, 472}, Dark), 10) << "the button once it is loaded";
    }
    // The spells' names after the keys Q, W, E and R start at one place, however wide the key.
    menu.instructionPage = 0;
    Draw(8, 1.0f);
    std::vector<int> nameStarts;
    for (const int baseline : {312, 334, 356, 378}) {
        const int top = baseline - 11;
        int x = LeftmostDark(top, baseline);
        ASSERT_GE(x, 0) << baseline;
        // Counts clear columns in a row and starts again at ink, so the narrow gaps between the
        // letters of a key do not end the loop. If the ink ends at column 270, columns 271 to 278
        // are clear and x stops at 279, from where the name is looked for.
        for (int clear = 0; x < 799 && clear < 8; ++x) // past the key: eight clear columns
            clear = CountPixels({x, top, x, baseline}, Dark) > 0 ? 0 : clear + 1;
        nameStarts.push_back(LeftmostDark(top, baseline, x));
    }
    for (const int start : nameStarts)
        EXPECT_NEAR(start, nameStarts[0], 1) << "the names at " << nameStarts[0] << ", " << nameStarts[1] << ", "
                                             << nameStarts[2] << ", " << nameStarts[3];
}

// The counterpart of LeftmostDark for text set against a right edge. The caller limits the columns
// so that ink of the neighbouring column of text stays out.
int RightmostDark(int top, int bottom, int fromX, int toX)
{
    for (int x = toX; x >= fromX; --x)
        if (CountPixels({x, top, x, bottom}, Dark) > 0)
            return x;
    return -1;
}

TEST_F(MenuRenderTest, ScoreBreakdownReplacesTheButtonsWithTwoColumnsWhoseNumbersEndAtTheirRightEdge)
{
    CPlayerStats& stats = CPlayerStats::Instance();
    const CPlayerStats saved = stats;
    LoadScript(12, "SetNonSelectedColor(0, 0, 0, 1) SetSelectedColor(0, 0, 0, 1) AddButton('Hidden', 100, 300, 'NULL')");
    // Rows 27 pixels apart from the baseline at 165: the breakdown from x 162 to 402, the
    // details from 430 to 638.
    const auto row = [](int index) { return 165 + 27 * index; };
    // Holds -1 until the first pass has measured where the one-digit number ends; later passes
    // must match it exactly.
    int oneDigitEnd = -1;
    // The three numbers all end in the digit 1, so their last glyph leaves the same gap at the
    // right and the ends can be compared to the pixel.
    for (const int notesHit : {1, 11, 1111}) {
        SCOPED_TRACE(notesHit);
        stats.notesHit = notesHit;
        Draw(12, 1.0f);
        EXPECT_NEAR(LeftmostDark(row(0) - 13, row(0), 140, 410), 162, 3) << "the label Notes Hit";
        // The last glyph's advance holds its right bearing: the ink ends a little short.
        const int numberEnd = RightmostDark(row(0) - 13, row(0), 140, 415);
        if (oneDigitEnd < 0)
            oneDigitEnd = numberEnd;
        EXPECT_EQ(numberEnd, oneDigitEnd) << "its number ends at one place however long";
        EXPECT_NEAR(numberEnd, 399, 4);
        // Row 5 has its baseline at 165 + 27 x 5 = 300.
        EXPECT_NEAR(RightmostDark(row(5) - 13, row(5), 140, 415), 399, 4) << "the total score";
        EXPECT_NEAR(LeftmostDark(row(0) - 13, row(0), 415, 700), 430, 3) << "the label Accuracy";
        EXPECT_NEAR(RightmostDark(row(0) - 13, row(0), 415, 700), 635, 4) << "the accuracy";
        // The box lies to the left of the breakdown, which starts at 162, so ink in it could come
        // from the button at x 100.
        EXPECT_EQ(CountPixels({100, 285, 150, 302}, Dark), 0) << "buttons are not drawn on page 12";
    }
    stats = saved;
}

// Matches the selected colour of the page below, while its black, unselected texts count as Dark
// and its white ground as neither.
bool Red(const Pixel& p) { return p.r > 200 && p.g < 60 && p.b < 60; }

TEST_F(MenuRenderTest, VictoryScoreStandsAboveTheHeadedTableAndTheButtonsShowTheSelectionAfterTheInitials)
{
    CPlayerStats& stats = CPlayerStats::Instance();
    const CPlayerStats saved = stats;
    stats = CPlayerStats{}; // no bonuses or hits left by an earlier song: the total is the score
    stats.score = 4321;
    CHighScores table;
    for (const char* initials : {"ZZZ", "YYY", "XXX", "WWW"})
        table.Insert(initials, 999999); // the total does not qualify: no prompt, just the table
    // Inserted last but expected in the first row, as the highest score. It is also the one entry
    // given an accuracy, so the second row can be checked for a dash.
    table.Insert("VVV", 1000000, 97.5f);
    menu.highScores = &table;
    LoadScript(13, "SetSelectedColor(1, 0, 0, 1) SetNonSelectedColor(0, 0, 0, 1) "
                   "AddButton('World Map', 500, 450, 'WORLDMAP') AddButton('Retry', 500, 500, 'RETRY')");
    const Rect worldMapRow{500, 435, 650, 452}, retryRow{500, 485, 650, 502};
    struct Case {
        bool initialsDone;
        int selected;
    };
    for (const Case c : {Case{true, 0}, Case{true, 1}, Case{false, 0}}) {
        SCOPED_TRACE(testing::Message() << "initials done " << c.initialsDone << ", selected " << c.selected);
        menu.initialsDone = c.initialsDone;
        // The selection stays on the page from one pass to the next, so it is set again for each
        // case.
        menu.Page(13)->Select(c.selected);
        Draw(13, 1.0f);
        EXPECT_EQ(CountPixels({250, 150, 550, 185}, Red), 0) << "nothing on the garland";
        EXPECT_GT(CountPixels({360, 212, 440, 231}, Red), 0) << "the score in the selected colour";
        EXPECT_GT(CountPixels({330, 255, 470, 271}, Red), 0) << "the table's heading";
        EXPECT_GT(CountPixels({235, 283, 300, 299}, Red), 0) << "the table's first initials";
        EXPECT_GT(CountPixels({415, 283, 505, 299}, Red), 0) << "the table's first score";
        EXPECT_GT(CountPixels({515, 283, 600, 299}, Red), 20) << "its accuracy";
        EXPECT_LT(CountPixels({515, 313, 600, 329}, Red), 20) << "none known for the second: a dash";
        // This holds with initialsDone false as well, since a total of 4321 is far below the
        // lowest entry, 999999.
        EXPECT_EQ(CountPixels({235, 440, 495, 456}, Red), 0) << "no initials prompt";
        if (!c.initialsDone) {
            EXPECT_EQ(CountPixels(worldMapRow, Dark) + CountPixels(worldMapRow, Red), 0) << "no buttons during the entry";
            continue;
        }
        const Rect& selectedRow = c.selected == 0 ? worldMapRow : retryRow;
        const Rect& otherRow = c.selected == 0 ? retryRow : worldMapRow;
        EXPECT_GT(CountPixels(selectedRow, Red), 20) << "the selected button";
        EXPECT_EQ(CountPixels(otherRow, Red), 0);
        EXPECT_GT(CountPixels(otherRow, Dark), 20) << "the other button";
    }
    menu.initialsDone = true;
    stats = saved;
}

// The pixels of a text printed white on black with the font in force.
std::vector<bool> PrintedShape(const char* text)
{
    BeginFrame(0.0f);
    glColor4f(1, 1, 1, 1);
    CFont::Instance().Print(text, 100, 100);
    // One flag per pixel, row by row, for an area 200 wide and 50 high. Two shapes are equal only
    // if all 10000 flags agree, so a change in height or position shows.
    std::vector<bool> shape;
    for (int y = 60; y < 110; ++y)
        for (int x = 100; x < 300; ++x)
            shape.push_back(Bright(testsupport::ReadPixel(x, y)));
    return shape;
}

TEST_F(MenuRenderTest, FontSizeOfAScriptIsTruncatedToWholePixels)
{
    struct Case {
        const char* size;
        int height;
    };
    const Case cases[] = {{"16.9", 16}, {"1e12", 512}}; // a height no font has is held to the largest
    for (const Case& c : cases) {
        LoadScript(5, std::string("SetFontSize('Tahoma', ") + c.size + ")");
        // Printed straight after the load with no page drawn, so the script's font has to be in
        // force as soon as the script has run.
        const std::vector<bool> scripted = PrintedShape("Hamlet");
        CFont::Instance().Create("Tahoma", c.height, 0);
        EXPECT_EQ(PrintedShape("Hamlet"), scripted) << c.size;
    }
    // Shows that the comparison can tell 16 from 17 pixels; without that, the equal shapes above
    // would not prove that 16.9 was cut and not rounded up.
    CFont::Instance().Create("Tahoma", 16, 0);
    const std::vector<bool> sixteen = PrintedShape("Hamlet");
    CFont::Instance().Create("Tahoma", 17, 0);
    EXPECT_NE(PrintedShape("Hamlet"), sixteen) << "one pixel of height shows";
}

} // namespace
