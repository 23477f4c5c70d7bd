// The particle emitter and the slash overlay drawn on the offscreen GL context.
#include "SceneFixtures.h"
#include "platform/Clock.h"
#include "scene/GLState.h"
#include "scene/ParticleEmitter.h"
#include "scene/SlashOverlay.h"
#include "support/GLContext.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using namespace scenetest;
using testsupport::ReadPixel;

struct Rgb {
    int r, g, b;
};

// Rows count downwards from the top of the picture. The tolerance allows for rounding in blended
// colours.
void ExpectColour(int x, int y, Rgb expected, int tolerance = 2)
{
    const testsupport::Pixel p = ReadPixel(x, y);
    EXPECT_NEAR(p.r, expected.r, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(p.g, expected.g, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(p.b, expected.b, tolerance) << "at " << x << "," << y;
}

// Two rows of two pixels: the first row red, the second green (Targa rows are bottom-up).
std::vector<unsigned char> RedThenGreenTarga() { return Targa24(2, 2, {0, 0, 255, 0, 0, 255, 0, 255, 0, 0, 255, 0}); }

class EffectsDrawTest : public ::testing::Test {
protected:
    // GL state outlives a single test, so each one begins with a black picture and with depth
    // test, lighting and culling off, which could otherwise hide or darken what is drawn.
    void SetUp() override
    {
        REQUIRE_GL_CONTEXT();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
    }
};

TEST_F(EffectsDrawTest, ParticlesTakeTheirColourAndSizeFromTheirAge)
{
    // With the manual clock a particle ages just by the amounts advanced below, which makes colour
    // and size exact.
    platform::UseManualClock(true);
    ParticleSettings s;
    s.poolSize = 1;
    // Equal limits leave no room for a random lifetime: the particle lives 1000 ms.
    s.minimumLifetime = s.maximumLifetime = 1000;
    s.xDirectionSpread = s.yDirectionSpread = 10;
    s.startColour[0] = 255, s.startColour[3] = 255;
    s.endColour[2] = 255, s.endColour[3] = 255;
    s.startHalfWidth = s.startHalfHeight = 10;
    // Plain interpolation would give 15.45 at half life and an edge 30.9 pixels out, while whole
    // steps give 30.
    s.endHalfWidth = s.endHalfHeight = 20.9f; // steps are whole numbers: 15 at half life
    CParticleEmitter emitter;
    emitter.ApplySettings(s);
    // Update is not called again, so the particle stays where it was born while the clock alone
    // ages it.
    emitter.Update(); // born at the emitter, not moved yet

    // 100 pixels per unit, origin at the centre of the screen.
    glViewport(0, 0, 800, 600);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-4, 4, -3, 3, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    struct Case {
        int ageMs;
        Rgb colour;
        int halfSizePixels; // 100 * 0.02 * the half-size factor
    };
    // At 500 of 1000 ms red has fallen halfway from 255 and blue has risen halfway, about 127.5
    // each. The advances add up, so the second case is at 500 ms in total.
    for (const Case& c : {Case{0, {255, 0, 0}, 20}, Case{500, {128, 0, 127}, 30}}) {
        SCOPED_TRACE(c.ageMs);
        platform::AdvanceManualClock(c.ageMs / 1000.0);
        glClear(GL_COLOR_BUFFER_BIT);
        emitter.Draw(60, -30, 0); // (2, -1) after the 1/30 scaling: pixel (600, 400)
        ExpectColour(600, 400, c.colour);
        // Samples two pixels inside a corner and two pixels beyond the edges pin the size down: at
        // age 0 column 618 is coloured and column 622 is black.
        ExpectColour(600 + c.halfSizePixels - 2, 400 - c.halfSizePixels + 2, c.colour);
        ExpectColour(600 + c.halfSizePixels + 2, 400, {0, 0, 0});
        ExpectColour(600, 400 + c.halfSizePixels + 2, {0, 0, 0});
    }
    // Draw leaves the texture environment on replace, but switches blending and texturing off
    // again.
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ(mode, GL_REPLACE);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    // The clock mode is global, so it is handed back for the tests that follow.
    platform::UseManualClock(false);
}

TEST_F(EffectsDrawTest, ParticleLoadReadsSettingsAndPicture)
{
    ScratchFolder folder("particles");
    ByteWriter file;
    // The first integer is the pool size. The fields add up to 4 + 56 + 8 + 8 + 16 = 92 bytes, and
    // the check below ties that sum to the size the reader expects.
    file.I32(3).Zeros(14 * 4).F32(4).F32(4).Zeros(2 * 4).F32(1).F32(1).F32(1).F32(1);
    ASSERT_EQ(file.Size(), ParticleSettings::kFileBytes);
    WriteFile("Assets/Particle Effects/Spark.kzp", file.Bytes());
    WriteFile("Assets/Images/spark.tga", RedThenGreenTarga());

    CParticleEmitter emitter;
    // The path uses backslashes while the file was written with forward slashes, so the loader has
    // to accept both.
    emitter.Load("Assets\\Particle Effects\\Spark.kzp", "Assets/Images/spark.tga");
    EXPECT_EQ(emitter.Settings().poolSize, 3);
    EXPECT_EQ(emitter.Particles().size(), 3u);
    ASSERT_NE(emitter.Texture(), 0u);
    GLint width = 0;
    glBindTexture(GL_TEXTURE_2D, emitter.Texture());
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 2);

    // Missing files give an empty pool and a texture name whose level 0 has width 0.
    CParticleEmitter missing;
    missing.Load("Assets/Particle Effects/none.kzp", "Assets/Images/none.tga");
    EXPECT_EQ(missing.Settings().poolSize, 0);
    EXPECT_TRUE(missing.Particles().empty());
    EXPECT_NE(missing.Texture(), 0u) << "the texture name exists without an image";
    glBindTexture(GL_TEXTURE_2D, missing.Texture());
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 0);
    missing.Update();
    EXPECT_TRUE(missing.Particles().empty()) << "an emitter without settings never spawns";
}

TEST_F(EffectsDrawTest, SlashOverlayCoversItsRectangleAndLeavesThe3DView)
{
    ScratchFolder folder("slash");
    WriteFile("Assets/Images/slash.tga", RedThenGreenTarga());
    LoadSlashTexture();
    ASSERT_NE(SlashTexture(), 0u);

    // Whatever the caller had set up before.
    glViewport(10, 10, 100, 100);
    // Unusual matrices, an offset viewport and the texture matrix mode prove that the overlay sets
    // up what it needs by itself.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(3, 4, 5);
    glMatrixMode(GL_TEXTURE);

    DrawSlashOverlay();

    ExpectColour(610, 120, {255, 0, 0}); // texture row 0 is at the top
    ExpectColour(610, 380, {0, 255, 0});
    // Halfway down, the two texture rows mix evenly to 128 each, which shows linear filtering.
    ExpectColour(562, 250, {128, 128, 0}, 3);
    // These four samples lie just outside the left, right, top and bottom edges, so the overlay
    // must end before them.
    ExpectColour(555, 250, {0, 0, 0});
    ExpectColour(665, 250, {0, 0, 0});
    ExpectColour(610, 95, {0, 0, 0});
    ExpectColour(610, 405, {0, 0, 0});

    // The caller's viewport and matrices are not restored. The overlay leaves the full 800 by 600
    // view with a perspective projection and the modelview matrix selected.
    GLint viewport[4], matrixMode = 0;
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 600);
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    EXPECT_EQ(matrixMode, GL_MODELVIEW);
    float projection[16], modelView[16], expected[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    glMatrixMode(GL_PROJECTION);
    // The expected projection is built by GL itself on a pushed matrix, and the pop puts the one
    // under test back.
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(45.0, 1.3333333333333333, 0.10000000149011612, 500.0);
    glGetFloatv(GL_PROJECTION_MATRIX, expected);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(projection[i], expected[i]) << i;
        // Elements 0, 5, 10 and 15 are the diagonal, so this is the identity and the caller's
        // translation is gone.
        EXPECT_EQ(modelView[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
    }
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

} // namespace
