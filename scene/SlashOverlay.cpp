/*
 * Owns one texture, held in a file-wide name that loading fills and drawing binds. Load before
 * drawing: until then the name is 0.
 */
#include "scene/SlashOverlay.h"

#include "media/ImageReaders.h"
#include "media/TextureFile.h"
#include "scene/GLState.h"

namespace {
GLuint slashTexture = 0;
} // namespace

void LoadSlashTexture()
{
    if (slashTexture)
        glDeleteTextures(1, &slashTexture);
    glGenTextures(1, &slashTexture);
    glBindTexture(GL_TEXTURE_2D, slashTexture);
    int width = 0, height = 0;
    GLint internalFormat = 0;
    GLenum pixelFormat = 0;
    constexpr const char* kPicture = "Assets\\Images\\slash.tga";
    if (const PixelBuffer pixels = LoadTGA(kPicture, width, height, internalFormat, pixelFormat)) {
        // Rows are read without padding: at 3 bytes per pixel a 5-pixel row is 15 bytes, where the
        // default alignment of 4 would step 16.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        UploadMipmappedImage(kPicture, internalFormat, width, height, pixelFormat, pixels.get());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, kMipmappedMinFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Unlike the parameters above, this mode belongs to the texture unit, so it also stays in
    // force for other textures.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
}

void DrawSlashOverlay()
{
    BeginOverlay2D();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPushMatrix();
    glBindTexture(GL_TEXTURE_2D, slashTexture);
    glBegin(GL_QUADS);
    // The picture's left edge (0) lies at x 560, and its coordinate 0 vertically at y 100.
    glTexCoord2f(1, 0), glVertex2f(660, 100);
    glTexCoord2f(0, 0), glVertex2f(560, 100);
    glTexCoord2f(0, 1), glVertex2f(560, 400);
    glTexCoord2f(1, 1), glVertex2f(660, 400);
    glEnd();
    glPopMatrix();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    RestorePerspective3D();
}

GLuint SlashTexture() { return slashTexture; }
