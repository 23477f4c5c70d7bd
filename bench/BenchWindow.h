#pragma once
// The 800 by 600 window a benchmark draws in, and a screenshot of it.
#include "platform/Window.h"

#include <GL/gl.h>

#include <cstdio>
#include <vector>

namespace bench {

// Opens a windowed 800 by 600 GL window with the title; says so on stderr when it cannot.
inline bool OpenBenchWindow(const char* title)
{
    platform::WindowSettings settings;
    settings.title = title;
    settings.fullscreen = false;
    if (platform::OpenWindow(settings) == platform::WindowResult::Ok)
        return true;
    std::fprintf(stderr, "no window\n");
    return false;
}

// Writes the back buffer as a binary PPM, top row first.
inline void WriteScreenshot(const char* path)
{
    std::vector<unsigned char> rgb(800 * 600 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 800, 600, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    std::FILE* out = std::fopen(path, "wb");
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path);
        return;
    }
    std::fprintf(out, "P6\n800 600\n255\n");
    for (int row = 599; row >= 0; --row)
        std::fwrite(&rgb[static_cast<size_t>(row) * 800 * 3], 1, 800 * 3, out);
    std::fclose(out);
}

} // namespace bench
