// The 800 by 600 layout in windows of other sizes: where its grid lands, the 3D view over the
// whole window, and text rasterised at the scaled height. Drawn into a framebuffer object of
// each size on the tests' GL context.
#define GL_GLEXT_PROTOTYPES
#include "media/Font.h"
#include "media/ScreenLayout.h"
#include "scene/GLState.h"
#include "support/GLContext.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Size {
    int width, height;
};
constexpr Size kSizes[] = {{800, 600}, {1280, 720}, {1920, 1080}, {2560, 1440}};

TEST(ScreenLayout, KeepsFourByThreeCentredOrFillsTheWindow)
{
    struct Case {
        Size screen;
        bool fill;
        PixelRect expected;
    };
    const Case cases[] = {
        {{800, 600}, false, {0, 0, 800, 600}},       {{1280, 720}, false, {160, 0, 960, 720}},
        {{1920, 1080}, false, {240, 0, 1440, 1080}}, {{2560, 1440}, false, {320, 0, 1920, 1440}},
        {{1024, 1024}, false, {0, 128, 1024, 768}},  {{1920, 1080}, true, {0, 0, 1920, 1080}},
        {{1, 1}, false, {0, 0, 1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LayoutRectFor(c.screen.width, c.screen.height, c.fill), c.expected)
            << c.screen.width << "x" << c.screen.height << (c.fill ? " fill" : "");
}

// A framebuffer of the given size, current while it lives; the screen layout follows it.
class Framebuffer {
public:
    Framebuffer(int width, int height) : width(width), height(height)
    {
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glGenRenderbuffers(2, buffers);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        SetScreenSize(width, height);
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    ~Framebuffer()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteRenderbuffers(2, buffers);
        glDeleteFramebuffers(1, &framebuffer);
        SetScreenSize(kLayoutWidth, kLayoutHeight);
        SetPixelProjection(kLayoutWidth, kLayoutHeight);
    }
    bool Complete() const { return complete; }
    // Whether the pixel at (x, y), origin at the top left, is lit.
    bool Lit(int x, int y) const
    {
        unsigned char rgba[4] = {};
        glReadPixels(x, height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return rgba[0] > 128;
    }
    // Rows (from the top) holding a lit pixel between columns left and right.
    std::pair<int, int> LitRows(int left, int right) const
    {
        std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        int top = height, bottom = -1;
        for (int row = 0; row < height; ++row)
            for (int x = left; x < right; ++x)
                if (rgba[(static_cast<size_t>(row) * width + x) * 4] > 128) {
                    top = std::min(top, height - 1 - row);
                    bottom = std::max(bottom, height - 1 - row);
                }
        return {top, bottom};
    }

    int width, height;

private:
    GLuint framebuffer = 0;
    GLuint buffers[2] = {};
    bool complete = false;
};

class ScaledLayoutTest : public ::testing::TestWithParam<Size> {
protected:
    void SetUp() override
    {
        REQUIRE_GL_CONTEXT();
        for (GLenum cap : {GL_TEXTURE_2D, GL_DEPTH_TEST, GL_FOG, GL_BLEND, GL_LIGHTING, GL_CULL_FACE})
            glDisable(cap);
        glColor3f(1.0f, 1.0f, 1.0f);
    }
};

std::string SizeName(const ::testing::TestParamInfo<Size>& info)
{
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

TEST_P(ScaledLayoutTest, TheLayoutsCornersLandOnItsRectangleWithBarsBeside)
{
    Framebuffer screen(GetParam().width, GetParam().height);
    ASSERT_TRUE(screen.Complete());
    BeginOverlay2D();
    glBegin(GL_QUADS); // the whole 800 by 600 layout
    glVertex2f(0, 0);
    glVertex2f(800, 0);
    glVertex2f(800, 600);
    glVertex2f(0, 600);
    glEnd();
    const PixelRect rect = LayoutRect();
    const int left = rect.x, right = rect.x + rect.width - 1, bottom = screen.height - 1;
    for (auto [x, y] : {std::pair{left, 0}, {right, 0}, {left, bottom}, {right, bottom}})
        EXPECT_TRUE(screen.Lit(x, y)) << "layout corner at " << x << ", " << y;
    if (rect.x > 0) {
        EXPECT_FALSE(screen.Lit(left - 1, screen.height / 2)) << "the left bar";
        EXPECT_FALSE(screen.Lit(right + 1, screen.height / 2)) << "the right bar";
    }
    // A point of the layout lands where the scale puts it.
    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(GL_QUADS);
    glVertex2f(600, 450);
    glVertex2f(601, 450);
    glVertex2f(601, 451);
    glVertex2f(600, 451);
    glEnd();
    const float scale = LayoutScale();
    EXPECT_TRUE(screen.Lit(rect.x + static_cast<int>(600 * scale + scale / 2), static_cast<int>(450 * scale + scale / 2)));
}

TEST_P(ScaledLayoutTest, TheThreeDimensionalViewFillsTheWholeWindow)
{
    Framebuffer screen(GetParam().width, GetParam().height);
    ASSERT_TRUE(screen.Complete());
    RestorePerspective3D();
    glBegin(GL_QUADS); // far wider than the view, 5 units ahead
    glVertex3f(-50, -50, -5);
    glVertex3f(50, -50, -5);
    glVertex3f(50, 50, -5);
    glVertex3f(-50, 50, -5);
    glEnd();
    const int right = screen.width - 1, bottom = screen.height - 1;
    for (auto [x, y] : {std::pair{0, 0}, {right, 0}, {0, bottom}, {right, bottom}})
        EXPECT_TRUE(screen.Lit(x, y)) << x << ", " << y;
}

TEST_P(ScaledLayoutTest, TextIsRasterisedAtTheScaledHeight)
{
    Framebuffer screen(GetParam().width, GetParam().height);
    ASSERT_TRUE(screen.Complete());
    BeginOverlay2D();
    CFont::Instance().Create("Tahoma", 40, 0);
    CFont::Instance().Print("H", 100.0f, 300.0f);
    const PixelRect rect = LayoutRect();
    const float scale = LayoutScale();
    const auto [top, bottom] = screen.LitRows(rect.x, rect.x + rect.width);
    CFont::DeleteInstance();
    ASSERT_GE(bottom, top) << "the letter was drawn";
    // The capital's height at 800 by 600 is about 0.7 of the 40 pixels; scaled, it grows with
    // the window's height, and its baseline stays on layout row 300.
    const int letterHeight = bottom - top + 1;
    EXPECT_NEAR(letterHeight, 0.7f * 40.0f * scale, 3.0f * scale) << "scale " << scale;
    EXPECT_NEAR(bottom, 300.0f * scale, scale + 1.0f);
}

INSTANTIATE_TEST_SUITE_P(FourScreens, ScaledLayoutTest, ::testing::ValuesIn(kSizes), SizeName);

} // namespace
