// The media layer at work: load times of pictures, rebuild times of the font in each of the
// game's faces, and a small scene (a textured quad under a line of text in each face).
// Usage: bench_media_scene [screenshot.ppm]   (SDL_VIDEODRIVER=offscreen for a headless run)
#include "app/Timer.h"
#include "bench/BenchWindow.h"
#include "media/Font.h"
#include "media/TextureManager.h"
#include "scene/GLState.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// A 24-bit Targa of the given size: colour bands crossed by a checker.
std::string WritePicture(int width, int height)
{
    const std::string path = "/tmp/bardwyn-bench-" + std::to_string(width) + "x" + std::to_string(height) + ".tga";
    // The zeroed 18 bytes are the Targa header, and only the fields a plain picture needs are
    // filled in. Width and height go in low byte first: 800 becomes 32 then 3, since 3 * 256 + 32
    // = 800.
    std::vector<unsigned char> file(18, 0);
    file[2] = 2;
    file[12] = static_cast<unsigned char>(width);
    file[13] = static_cast<unsigned char>(width >> 8);
    file[14] = static_cast<unsigned char>(height);
    file[15] = static_cast<unsigned char>(height >> 8);
    file[16] = 24;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Integer division splits the picture into 8 by 8 cells whatever its size. At width
            // 256, x = 40 falls in column 1, so with row 0 the sum is odd and the cell is bright.
            const bool dark = ((x * 8 / width) + (y * 8 / height)) % 2 == 0;
            // t stays below 1, which keeps the sine below from going negative before its cast to
            // an unsigned byte.
            const double t = static_cast<double>(x) / width;
            const unsigned char scale = dark ? 140 : 255;
            file.push_back(static_cast<unsigned char>(scale * (1.0 - t)));                 // B
            file.push_back(static_cast<unsigned char>(scale * std::sin(t * 3.14159)));    // G
            file.push_back(static_cast<unsigned char>(scale * t));                        // R
        }
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);
    return path;
}

struct FaceUse {
    const char* face;
    int height;
};
constexpr FaceUse kFaces[] = {{"Tahoma", 14}, {"Tahoma", 16}, {"Comic Sans MS", 28}, {"Comic Sans MS", 20},
                              {"Harrington", 20}, {"Harrington", 26}, {"Gigi", 48}};

} // namespace

int main(int argc, char** argv)
{
    if (!bench::OpenBenchWindow("Bardwyn media"))
        return 1;
    CTimer timer;
    CTextureManager& textures = CTextureManager::Instance();
    // The driver's first uploads of each kind of size are slow; they are not counted.
    textures.LoadTexture(WritePicture(16, 16));
    textures.LoadTexture(WritePicture(30, 20));
    for (const auto& [width, height] : {std::pair{256, 256}, std::pair{800, 600}, std::pair{1024, 1024}}) {
        // Written before the timer starts, so making the file does not count towards the load
        // time.
        const std::string path = WritePicture(width, height);
        timer.Start();
        textures.LoadTexture(path);
        // GL may queue work and return early; waiting here brings the upload into the measured
        // time.
        glFinish();
        std::printf("load %4dx%-4d Targa with mipmaps: %7.2f ms\n", width, height, timer.GetElapsedSeconds() * 1000.0);
    }

    CFont& font = CFont::Instance();
    for (const FaceUse& use : kFaces) {
        timer.Start();
        font.Create(use.face, use.height, 0);
        std::printf("build font %-13s %2d: %7.2f ms\n", use.face, use.height, timer.GetElapsedSeconds() * 1000.0);
    }

    SetPixelProjection(800, 600);
    glDisable(GL_DEPTH_TEST);
    glColor3f(1.0f, 1.0f, 1.0f);
    // The loop above left Gigi 48 as the built font, so the print timing needs its own face built
    // first, outside the timer.
    font.Create("Tahoma", 14, 0);
    constexpr int kLines = 1000;
    timer.Start();
    for (int i = 0; i < kLines; ++i)
        font.Print("Score 123456  x4  Streak 42", 480.0f, 60.0f);
    glFinish();
    std::printf("print %d lines of 27 characters: %7.2f ms\n", kLines, timer.GetElapsedSeconds() * 1000.0);

    glClearColor(0.1f, 0.1f, 0.15f, 1.0f);
    // Wipes the thousand timed lines, so the screenshot shows the scene alone.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    // Textures count from 0 in load order: the two warm-up pictures are 0 and 1, the 256 square is
    // 2.
    glBindTexture(GL_TEXTURE_2D, textures.GetTexture(3)); // the 800 by 600 picture
    // The texture's colours replace the current colour instead of being multiplied by it.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1); glVertex2f(40, 40);
    glTexCoord2f(1, 1); glVertex2f(440, 40);
    glTexCoord2f(1, 0); glVertex2f(440, 340);
    glTexCoord2f(0, 0); glVertex2f(40, 340);
    glEnd();
    glDisable(GL_TEXTURE_2D);

    float y = 390.0f;
    for (const char* face : {"Tahoma", "Comic Sans MS", "Harrington", "Gigi"}) {
        font.Create(face, face[0] == 'G' ? 48 : 28, 0);
        glColor3f(1.0f, 0.9f, 0.4f);
        font.Print(std::string(face) + ": Wedge and Mervin 1234567890!", 40.0f, y);
        // The step after Harrington is larger to make room for the taller Gigi line: the baselines
        // passed are 390, 440, 490 and 560.
        y += face[0] == 'H' ? 70.0f : 50.0f;
    }
    glColor3f(1.0f, 1.0f, 1.0f);
    font.Create("Tahoma", 14, 0);
    font.Print("Tahoma 14, the size of play", 480.0f, 60.0f);

    if (argc > 1)
        bench::WriteScreenshot(argv[1]);
    // The font and textures go before the window, because freeing GL objects needs the context
    // that closes with it.
    CFont::DeleteInstance();
    textures.UnloadAll();
    platform::CloseWindow();
    return 0;
}
