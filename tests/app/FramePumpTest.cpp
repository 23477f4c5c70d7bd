/*
 * Checks the frame pump by reading back OpenGL state, the window title and the result of
 * DrawFrame. Each test starts from a fresh game with GL initialised and an 800 by 600 scene, which
 * the expected matrix values depend on. The projection is reached both directly through
 * FollowState and through a whole menu frame.
 */
#include "app/FramePump.h"
#include "game/Game.h"
#include "platform/Window.h"
#include "support/GLContext.h"
#include "ui/MenuPages.h"
#include "ui/MenuSystem.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

// OpenGL returns matrices column by column, so elements 0 and 5 are the x and y scale and element
// 12 is the x translation.
std::array<float, 16> Matrix(GLenum which)
{
    std::array<float, 16> m{};
    glGetFloatv(which, m.data());
    return m;
}

// Projection matrix element [0] is 2/800 for the pixel grid and 1/(tan(22.5°)·4/3) in perspective.
constexpr float kOrthoScaleX = 2.0f / 800.0f;
// About 1.81 against 0.0025 for the pixel grid, so the tolerances used below cannot confuse the
// two.
const float kPerspectiveScaleX = static_cast<float>(1.0 / (std::tan(22.5 * M_PI / 180.0) * 800.0 / 600.0));

class FramePumpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_GL_CONTEXT();
        framepump::InitGL(game);
        framepump::ResizeScene(800, 600);
        // This global outlives the fixture. QuitPageEndsTheFrames leaves it at the quit page, so
        // it is set again for each test.
        g_currentPage = 0;
    }
    void TearDown() override { game.Shutdown(); }
    CGame game;
};

TEST_F(FramePumpTest, StateSelectsProjectionOnTheSameFrame)
{
    // Nothing has been drawn yet: the pixel grid is already in place after SetUp.
    EXPECT_NEAR(Matrix(GL_PROJECTION_MATRIX)[0], kOrthoScaleX, 1e-6);
    EXPECT_NEAR(Matrix(GL_PROJECTION_MATRIX)[5], -2.0f / 600.0f, 1e-6) << "y grows downwards";

    // A frame ends by following the game's state (the states' own work is the game's).
    framepump::FollowState(kStatePlaying);
    EXPECT_EQ(framepump::ProjectionMode(), kStatePlaying);
    EXPECT_NEAR(Matrix(GL_PROJECTION_MATRIX)[0], kPerspectiveScaleX, 1e-5);
    EXPECT_EQ(Matrix(GL_MODELVIEW_MATRIX)[12], 0.0f);

    // Any state but 0 keeps the perspective.
    for (int state : {kStateWorldMap, kStateCutscene, kStateCredits}) {
        framepump::FollowState(state);
        EXPECT_EQ(framepump::ProjectionMode(), state);
        EXPECT_NEAR(Matrix(GL_PROJECTION_MATRIX)[0], kPerspectiveScaleX, 1e-5) << "state " << state;
    }

    // Here only the game's state is changed. DrawFrame itself has to carry it to the projection,
    // without a call to FollowState from the test.
    game.state = kStateMenu;
    ASSERT_TRUE(framepump::DrawFrame()); // a menu frame brings the pixel grid back
    EXPECT_EQ(framepump::ProjectionMode(), kStateMenu);
    EXPECT_NEAR(Matrix(GL_PROJECTION_MATRIX)[0], kOrthoScaleX, 1e-6);
}

// Reads the fog values as SetUp left them, so they must come from initialisation and not from
// drawing a frame.
TEST_F(FramePumpTest, FogIsSetUpLinearFromTwoToEightAndAHalf)
{
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    GLfloat start = 0, end = 0;
    GLint mode = 0;
    glGetFloatv(GL_FOG_START, &start);
    glGetFloatv(GL_FOG_END, &end);
    glGetIntegerv(GL_FOG_MODE, &mode);
    EXPECT_FLOAT_EQ(start, 2.0f);
    EXPECT_FLOAT_EQ(end, 8.5f);
    EXPECT_EQ(mode, GL_LINEAR);
}

TEST_F(FramePumpTest, TitleShowsFrameRateEveryHundredFrames)
{
    platform::SetWindowTitle("Bardwyn");
    // The title must stay untouched for 99 calls and change on the next one, so the count has to
    // be at the start of a hundred here.
    for (int frame = 0; frame < 99; ++frame)
        framepump::CountFrameForTitle();
    EXPECT_EQ(platform::GetWindowTitle(), "Bardwyn");
    framepump::CountFrameForTitle();
    const std::string title = platform::GetWindowTitle();
    // rfind with position 0 matches only at the start, which makes this a prefix test.
    EXPECT_EQ(title.rfind("Bardwyn - FPS: ", 0), 0u) << title;
    EXPECT_NE(title.find('.'), std::string::npos) << "one decimal: " << title;
}

TEST_F(FramePumpTest, QuitPageEndsTheFrames)
{
    // Both the page and the exit request are set before the frame, and DrawFrame has to answer
    // false in that same call.
    g_currentPage = kPageQuit;
    CMenuSystem::Instance().exitRequested = true; // "EXIT" hands back with the quit page
    EXPECT_FALSE(framepump::DrawFrame());
}

} // namespace
