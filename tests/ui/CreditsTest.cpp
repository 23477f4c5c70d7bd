/*
 * Runs the credits from a text file written by the test, with simulated time and pressed keys, and
 * checks what they hold and draw. Small steps move the scroll from 600 downwards at about 116
 * pixels a second, and line i stands 30 times i pixels below it. Hidden lines, portrait, bar and
 * game state are read back after each move. The credits are one shared instance, which the fixture
 * ends after a test that was not skipped.
 */
#include "ui/Credits.h"

#include "game/Game.h"
#include "input/QRT_DirectInput.h"
#include "scene/GLState.h"
#include "support/GLContext.h"
#include "ui/MenuPages.h"
#include "ui/MenuTestSupport.h"

#include <SDL.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

class CreditsTest : public MenuTest {
protected:
    void TearDown() override
    {
        // A test skipped during set-up has started nothing. Tests that end the credits themselves
        // end them here a second time, so End has to bear being repeated.
        if (!IsSkipped())
            credits.End();
        MenuTest::TearDown();
    }

    // The file has to be written before Start, because the tests expect its lines to be there as
    // soon as Start returns.
    void StartWith(const std::string& file)
    {
        WriteFile("Scripts/KZ_Credits.txt", file);
        TheGame().state = kStateCreditsStart;
        credits.Start();
    }
    static std::string Lines(int count)
    {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "Line " + std::to_string(i) + "\n";
        return text;
    }
    // Steps of dt until the scroll is below y; false when it never gets there.
    bool StepUntilScrollBelow(float y, float dt = 0.01f)
    {
        // The cap stops a scroll that never gets there: 100000 steps of 0.01 are 1000 simulated
        // seconds.
        for (int i = 0; i < 100000 && credits.Scroll() >= y; ++i)
            credits.Step(dt);
        return credits.Scroll() < y;
    }
    // One frame of input with green held and, if strum, the strum bar pushed.
    bool InputFrame(bool green, bool strum)
    {
        if (green)
            PressKey(SDL_SCANCODE_A);
        if (strum)
            PressKey(SDL_SCANCODE_DOWN);
        // The keys are released after the input is handled, so BarPressed still tells the state of
        // this frame when the caller asks for it.
        const bool stays = credits.HandleInput();
        ReleaseKey(SDL_SCANCODE_A);
        ReleaseKey(SDL_SCANCODE_DOWN);
        CQRT_DirectInput::Instance().ReadAll(); // the keys are up for the next frame
        return stays;
    }
    std::vector<size_t> HiddenLines() const
    {
        // This holds lines not yet revealed as well as lines knocked out, so a caller compares two
        // lists to tell them apart.
        std::vector<size_t> hidden;
        for (size_t i = 0; i < credits.Lines().size(); ++i)
            if (!credits.Lines()[i].visible)
                hidden.push_back(i);
        return hidden;
    }

    CCredits& credits = CCredits::Instance();
};

TEST_F(CreditsTest, TheListEndsAtEndInAnyCaseAndNamesTheMusicAfterIt)
{
    struct Case {
        std::string file;
        std::vector<std::string> lines;
        std::string music;
    };
    const std::string longLine(60, 'w');
    // The cases cover END in mixed case and with CRLF endings, an empty line that is kept, and
    // ENDING, which is a line like others. A line of 60 characters is cut to 49, for the text and
    // for the music name alike.
    const Case cases[] = {
        {"One\nTwo\nThree\nEND\nAssets/Sounds/Songs/Credits.ogg\nafter\n", {"One", "Two", "Three"}, "Assets/Sounds/Songs/Credits.ogg"},
        {"One\n\nThree\nend\nmusic.ogg\n", {"One", "", "Three"}, "music.ogg"},
        {"One\r\nEnD\r\nmusic.ogg\r\n", {"One"}, "music.ogg"},
        {"One\nENDING\nEND", {"One", "ENDING"}, ""},
        {longLine + "\nEND\n" + longLine + "\n", {longLine.substr(0, 49)}, longLine.substr(0, 49)},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        StartWith(c.file);
        ASSERT_EQ(credits.Lines().size(), c.lines.size()) << c.file;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(credits.Lines()[i].text, c.lines[i]) << c.file;
            EXPECT_EQ(credits.Lines()[i].visible, i == 0) << "only line 0 is shown at once";
        }
        EXPECT_EQ(credits.MusicFile(), c.music) << c.file;
        EXPECT_EQ(TheGame().state, kStateCredits);
        EXPECT_FLOAT_EQ(credits.Scroll(), 600.0f);
        credits.Step(0.5f); // without lines nothing but the scroll moves
        credits.End();
        EXPECT_EQ(TheGame().state, kStateMenu);
        EXPECT_TRUE(credits.Lines().empty());
    }
}

TEST_F(CreditsTest, LinesAreRevealedAsTheyComeAboveTheBottomEdge)
{
    StartWith("One\nTwo\nThree\nEND\nmusic.ogg\n");
    const float dt = 0.001f;
    for (size_t line = 1; line < 3; ++line) {
        float seconds = 0.0f;
        while (!credits.Lines()[line].visible && seconds < 2.0f) {
            credits.Step(dt);
            seconds += dt;
        }
        const float revealedBelow = 600.0f - 30.0f * static_cast<float>(line);
        EXPECT_LT(credits.Scroll(), revealedBelow) << "line " << line;
        EXPECT_GT(credits.Scroll(), revealedBelow - 116.0f * dt * 1.5f) << "line " << line;
    }
    EXPECT_NEAR((600.0f - credits.Scroll()) / 116.0f, 60.0f / 116.0f, 0.01f);
}

TEST_F(CreditsTest, GreenAndAStrumKnockOutTheLinePassingTheBarAndThePassStillEnds)
{
    struct Case {
        std::vector<int> emptyLines;
        size_t knockedOut;
    };
    // An empty line cannot be knocked out, so the strum takes the next line that has text: with 10
    // and 11 empty, that is 12.
    const Case cases[] = {{{}, 10}, {{10}, 11}, {{10, 11}, 12}};
    for (const Case& c : cases) {
        std::vector<std::string> texts;
        for (int i = 0; i < 30; ++i)
            texts.push_back("Line " + std::to_string(i));
        for (int empty : c.emptyLines)
            texts[static_cast<size_t>(empty)].clear();
        std::string file;
        for (const std::string& text : texts)
            file += text + "\n";
        StartWith(file + "END\nmusic.ogg\n");

        ASSERT_TRUE(StepUntilScrollBelow(-200.0f));
        ASSERT_TRUE(InputFrame(true, false));
        EXPECT_TRUE(credits.BarPressed());
        EXPECT_TRUE(InputFrame(false, true)) << "strumming without green";
        EXPECT_FALSE(credits.BarPressed());
        // Lines from 27 on are still below the bottom edge here (-200 + 810 = 610) and so hidden
        // already. Taking the list before the strum keeps them out of the result.
        const std::vector<size_t> before = HiddenLines();
        ASSERT_TRUE(InputFrame(true, true));
        std::vector<size_t> knocked;
        for (size_t line : HiddenLines())
            if (std::find(before.begin(), before.end(), line) == before.end())
                knocked.push_back(line);
        EXPECT_EQ(knocked, std::vector<size_t>{c.knockedOut});

        // Every line above still scrolls off, and the pass starts again from the bottom.
        float seconds = 0.0f;
        while (credits.Scroll() < 0.0f && seconds < 30.0f) {
            credits.Step(0.01f);
            seconds += 0.01f;
        }
        EXPECT_GT(credits.Scroll(), 500.0f) << "a new pass began";
        EXPECT_LT(seconds, 10.0f);
        credits.End();
    }
}

TEST_F(CreditsTest, PortraitsShowEverySecondSlotThenTheOthers)
{
    StartWith("END\n");
    std::vector<int> shown;
    float seconds = 0.0f;
    float firstFullyShown = -1.0f;
    // Eighteen entries are seventeen portraits and the first one again, which shows that the order
    // repeats. The last entry is added as the seventeenth portrait ends, so the time divided by 17
    // is the length of one portrait: 4 + 2.5 + 4 = 10.5 s.
    while (shown.size() < 18 && seconds < 400.0f) {
        credits.Step(0.01f);
        seconds += 0.01f;
        if (shown.empty() || shown.back() != credits.PortraitIndex())
            shown.push_back(credits.PortraitIndex());
        if (firstFullyShown < 0.0f && credits.PortraitAlpha() >= 1.0f)
            firstFullyShown = seconds;
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 3, 5, 7, 9, 11, 13, 15, 0, 2, 4, 6, 8, 10, 12, 14, 16, 1}));
    EXPECT_NEAR(firstFullyShown, 4.0f, 0.1f) << "a portrait fades in over four seconds";
    EXPECT_NEAR(seconds / 17.0f, 10.5f, 0.1f) << "four seconds in, 2.5 shown, four out";
}

TEST_F(CreditsTest, EscapeOrBackLeaveForTheMainMenu)
{
    for (const SDL_Scancode key : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_S}) {
        StartWith("One\nEND\n");
        // A page other than 3 is set first, so the 3 checked below must come from leaving the
        // credits.
        g_currentPage = 16;
        PressKey(key);
        EXPECT_FALSE(credits.HandleInput()) << key;
        ReleaseKey(key);
        CQRT_DirectInput::Instance().ReadAll();
        EXPECT_EQ(TheGame().state, kStateCreditsEnd);
        EXPECT_EQ(g_currentPage, 3);
        credits.End();
        EXPECT_EQ(TheGame().state, kStateMenu);
    }
}

TEST_F(CreditsTest, BarPortraitHintAndLinesAreDrawn)
{
    // Each picture gets a plain colour of its own, so a single pixel tells which one was drawn.
    WriteTarga("Assets/Images/Credits/BarResting.tga", 0x00FF00FFu);
    WriteTarga("Assets/Images/Credits/BarPressed.tga", 0x0000FFFFu);
    WriteBitmap(kCreditPortraitPaths[1], 4, 4, [](int) { return 0xFF8000u; });
    WriteBitmap(kCreditWallPath, 4, 4, [](int) { return 0x603018u; });
    ReinitializeWithWhitePictures();
    // The hint gets its colour after the white pictures are set up, and the menu is started again
    // to load it.
    WriteTarga("Assets/Images/Menu/back.tga", 0x30C060FFu);
    menu.Shutdown();
    menu.Initialize(800, 600);
    StartWith("MMMMMMMM\nEND\n");
    for (int i = 0; i < 200 && credits.PortraitAlpha() < 1.0f; ++i)
        credits.Step(0.05f);
    ASSERT_GE(credits.PortraitAlpha(), 1.0f) << "portrait 1 fully shown";
    const float lineY = credits.Scroll();
    ASSERT_GT(lineY, 60.0f) << "line 0 passes over the bar";
    ASSERT_LT(lineY, 150.0f);

    // Input is handled before drawing because it decides which bar picture Render uses. The clear
    // removes what the previous call drew.
    const auto render = [&](bool green) {
        InputFrame(green, false);
        RestorePerspective3D();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        credits.Render();
    };
    const auto rgb = [](int x, int y) {
        const testsupport::Pixel p = testsupport::ReadPixel(x, y);
        return (uint32_t{p.r} << 16) | (uint32_t{p.g} << 8) | p.b;
    };
    render(false);
    EXPECT_EQ(rgb(184, 94), 0x0000FFu) << "BarPressed while green is up";
    EXPECT_EQ(rgb(580, 300), 0xFF8000u) << "the portrait in its own colours";
    for (const auto& [x, y] : {std::pair{360, 10}, std::pair{795, 590}, std::pair{580, 140}, std::pair{370, 460}})
        EXPECT_EQ(rgb(x, y), 0x603018u) << "the wall picture over the right half, around the portrait, at " << x << ", " << y;
    EXPECT_EQ(rgb(524, 575), 0x30C060u) << "the back hint in its own colours, as on the pages";
    // Counts pure black pixels in the 15 rows ending at the baseline, between x 40 and 199. The
    // pictures hold no black, so what is counted comes from text.
    const auto inkAt = [&](float baseline) {
        int ink = 0;
        for (int y = static_cast<int>(baseline) - 14; y <= static_cast<int>(baseline); ++y)
            for (int x = 40; x < 200; ++x)
                ink += rgb(x, y) == 0x000000u;
        return ink;
    };
    EXPECT_EQ(inkAt(lineY), 0) << "line 0 is not printed over the bar picture, which stays blue";
    render(true);
    EXPECT_EQ(rgb(184, 94), 0x00FF00u) << "BarResting while green is held";

    // Started again, line 0 shows black at its scroll position below the bar.
    StartWith("MMMMMMMM\nEND\n");
    // A step of 0.05 s moves about 5.8 pixels, so the loop stops just under 400, far below the bar
    // picture.
    for (int i = 0; i < 400 && credits.Scroll() > 400.0f; ++i)
        credits.Step(0.05f);
    ASSERT_LE(credits.Scroll(), 400.0f);
    ASSERT_GT(credits.Scroll(), 200.0f);
    render(false);
    EXPECT_GT(inkAt(credits.Scroll()), 20) << "line 0 printed black at its scroll position";
}

} // namespace
