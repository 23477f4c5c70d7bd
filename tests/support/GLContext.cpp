/*
 * Gives drawing tests one shared 800 by 600 GL window, a way to clear one test's leftovers before
 * the next, and a way to check single pixels. The window is opened on the first request and the
 * outcome kept. EnsureGLContext has to return true before the other two functions are used,
 * because both make GL calls at once.
 */
#include "support/GLContext.h"

#include "platform/Window.h"

#include <GL/gl.h>

namespace testsupport {

bool EnsureGLContext()
{
    // The initialiser runs once, so a failed opening is remembered as well and later calls return
    // false without a second try.
    static const bool opened = [] {
        platform::WindowSettings settings;
        settings.title = "Bardwyn tests";
        settings.fullscreen = false;
        return platform::OpenWindow(settings) == platform::WindowResult::Ok;
    }();
    return opened;
}

namespace {

constexpr GLenum kCapabilities[] = {
    GL_ALPHA_TEST,   GL_BLEND,      GL_COLOR_MATERIAL, GL_CULL_FACE,       GL_DEPTH_TEST, GL_DITHER,
    GL_FOG,          GL_LIGHTING,   GL_LINE_SMOOTH,    GL_NORMALIZE,       GL_POINT_SMOOTH,
    GL_POLYGON_OFFSET_FILL, GL_POLYGON_SMOOTH, GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_TEXTURE_1D,
    GL_TEXTURE_2D,   GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_LIGHT0, GL_LIGHT1};

// Pops what a test pushed and did not pop, then loads the identity.
void ResetMatrix(GLenum mode, GLenum depthQuery)
{
    glMatrixMode(mode);
    // The depth counts the current matrix, so 3 means two pops, and a pop at 1 would be a stack
    // underflow.
    GLint depth = 1;
    glGetIntegerv(depthQuery, &depth);
    for (; depth > 1; --depth)
        glPopMatrix();
    glLoadIdentity();
}

} // namespace

void ResetGLState()
{
    // Saved attributes are popped before anything is set, since a pop would overwrite the defaults
    // written below.
    GLint attribDepth = 0;
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &attribDepth);
    for (; attribDepth > 0; --attribDepth)
        glPopAttrib();
    for (GLenum capability : kCapabilities)
        glDisable(capability);
    glEnable(GL_DITHER); // the one capability a new context has on

    ResetMatrix(GL_TEXTURE, GL_TEXTURE_STACK_DEPTH);
    ResetMatrix(GL_PROJECTION, GL_PROJECTION_STACK_DEPTH);
    // The modelview matrix comes last, so it stays the current matrix mode.
    ResetMatrix(GL_MODELVIEW, GL_MODELVIEW_STACK_DEPTH);
    glViewport(0, 0, 800, 600);
    glScissor(0, 0, 800, 600);

    glBindTexture(GL_TEXTURE_2D, 0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    const GLfloat transparentBlack[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, transparentBlack);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);

    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glBlendFunc(GL_ONE, GL_ZERO);
    glAlphaFunc(GL_ALWAYS, 0.0f);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glShadeModel(GL_SMOOTH);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glLineWidth(1.0f);
    glPointSize(1.0f);

    glFogi(GL_FOG_MODE, GL_EXP);
    glFogf(GL_FOG_DENSITY, 1.0f);
    glFogf(GL_FOG_START, 0.0f);
    glFogf(GL_FOG_END, 1.0f);
    glFogfv(GL_FOG_COLOR, transparentBlack);

    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    } // a test's stray error must not fail the next test's error check
}

Pixel ReadPixel(int x, int y)
{
    Pixel pixel{};
    glReadBuffer(GL_BACK);
    // GL counts rows from the bottom: y 0 at the top reads row 599.
    glReadPixels(x, 599 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    return pixel;
}

} // namespace testsupport
