#include "support/GLContext.h"

#include "platform/Window.h"

#include <GL/gl.h>

namespace testsupport {

bool EnsureGLContext()
{
    static const bool opened = [] {
        platform::WindowSettings settings;
        settings.title = "Bardwyn tests";
        settings.fullscreen = false;
        return platform::OpenWindow(settings) == platform::WindowResult::Ok;
    }();
    return opened;
}

Pixel ReadPixel(int x, int y)
{
    Pixel pixel{};
    glReadBuffer(GL_BACK);
    glReadPixels(x, 599 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    return pixel;
}

} // namespace testsupport
