#pragma once
// A real GL context for tests: one 800 by 600 window of the platform layer, opened on first
// use and kept for the whole test run (tests run with SDL's offscreen video driver).
#include <cstdint>

namespace testsupport {

// Opens the window once; true when a current GL context exists.
bool EnsureGLContext();

// Puts the shared context back into the state a freshly made context has (every capability
// off, identity matrices, default texture environment, fog, blending and depth set-up, no
// texture bound), so that no test draws in what the test before it left behind.
void ResetGLState();

// RGBA of the pixel at (x, y) in 800 by 600 screen coordinates with the origin at the top
// left, read from the back buffer.
struct Pixel {
    uint8_t r, g, b, a;
};
Pixel ReadPixel(int x, int y);

} // namespace testsupport

// Skips the test without a context; otherwise starts it from a fresh context's state.
#define REQUIRE_GL_CONTEXT()                                                                     \
    do {                                                                                         \
        if (!testsupport::EnsureGLContext())                                                     \
            GTEST_SKIP() << "no GL context";                                                     \
        testsupport::ResetGLState();                                                             \
    } while (0)
