/*
 * Reads a picture file and uploads it into a texture the caller names. LoadTextureFile binds the
 * texture, has ReadPicture decode the file, reworks the pixels with ToScreenCopy if asked, then
 * uploads them with or without a mipmap chain and sets filters and wrapping. Row padding links the
 * steps: the picture's rows, the reworked rows and GL's unpack setting must agree on one
 * alignment. The binding and that setting stay in force after the return. The macro has to stand
 * before any GL header is included.
 */
#define GL_GLEXT_PROTOTYPES // glGenerateMipmap
#include "media/TextureFile.h"

#include "media/ImageReaders.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <vector>

namespace {

struct Picture {
    PixelBuffer pixels;
    int width = 0;
    int height = 0;
    // These two defaults describe a BMP, since LoadBMP is given no format to fill in; LoadTGA is
    // handed both.
    GLint internalFormat = GL_RGB;
    GLenum pixelFormat = GL_BGR_EXT;
};

Picture ReadPicture(std::string_view path, PictureReader reader)
{
    Picture picture;
    if (reader == PictureReader::Targa)
        picture.pixels = LoadTGA(path, picture.width, picture.height, picture.internalFormat, picture.pixelFormat);
    else
        picture.pixels = LoadBMP(path, picture.width, picture.height);
    return picture;
}

// The picture as a screen copy keeps it (see TextureSettings::screenCopy): rows top first, three
// bytes a pixel widened to four with an opaque alpha. Other layouts (one-byte grey pictures)
// are only turned over.
struct ScreenCopyPixels {
    std::vector<unsigned char> pixels;
    GLint internalFormat;
    GLenum pixelFormat;
};

ScreenCopyPixels ToScreenCopy(const Picture& picture, int unpackAlignment)
{
    const bool bgr = picture.pixelFormat == GL_BGR_EXT;
    const size_t inPixel = bgr ? 3 : picture.pixelFormat == GL_BGRA_EXT ? 4 : 1;
    const size_t outPixel = bgr ? 4 : inPixel;
    const auto width = static_cast<size_t>(picture.width), height = static_cast<size_t>(picture.height);
    const auto alignment = static_cast<size_t>(unpackAlignment);
    // Rounds a row up to a multiple of the alignment: five BGR pixels at alignment 4 take 15
    // bytes, padded to 16, and once widened they take 20, which needs no padding.
    const size_t inRow = (width * inPixel + alignment - 1) / alignment * alignment;
    const size_t outRow = (width * outPixel + alignment - 1) / alignment * alignment;
    ScreenCopyPixels copy{std::vector<unsigned char>(outRow * height), picture.internalFormat, picture.pixelFormat};
    for (size_t row = 0; row < height; ++row) {
        // Output row 0 comes from the last input row; the step is a whole padded row, not just its
        // pixels.
        const unsigned char* in = picture.pixels.get() + (height - 1 - row) * inRow;
        unsigned char* out = copy.pixels.data() + row * outRow;
        if (!bgr) {
            std::copy(in, in + width * inPixel, out);
            continue;
        }
        for (size_t x = 0; x < width; ++x, in += 3, out += 4) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = 0xff;
        }
    }
    if (bgr || picture.pixelFormat == GL_BGRA_EXT) {
        // Unsized with blue-first pixels: the renderer keeps them as they come.
        copy.internalFormat = GL_RGBA;
        copy.pixelFormat = GL_BGRA_EXT;
    }
    return copy;
}

} // namespace

// Works on whichever texture is bound. Level 0 must be in place before glGenerateMipmap, which
// builds the smaller levels from it.
void UploadMipmappedImage(GLint internalFormat, int width, int height, GLenum pixelFormat, const unsigned char* pixels)
{
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, pixelFormat, GL_UNSIGNED_BYTE, pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, kMipmappedMinFilter);
}

std::optional<PictureSize> LoadTextureFile(std::string_view path, GLuint textureName, const TextureSettings& settings)
{
    glBindTexture(GL_TEXTURE_2D, textureName);
    const Picture picture = ReadPicture(path, settings.reader);
    // On failure the texture is already bound, but its image and parameters have not been touched.
    if (!picture.pixels) {
        platform::ShowMessageBox(settings.message, settings.caption);
        return std::nullopt;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, settings.unpackAlignment);
    GLint internalFormat = picture.internalFormat;
    GLenum pixelFormat = picture.pixelFormat;
    const unsigned char* pixels = picture.pixels.get();
    // Declared outside the branch because pixels points into its buffer until the upload below is
    // done.
    ScreenCopyPixels screenCopy;
    if (settings.screenCopy) {
        screenCopy = ToScreenCopy(picture, settings.unpackAlignment);
        internalFormat = screenCopy.internalFormat;
        pixelFormat = screenCopy.pixelFormat;
        pixels = screenCopy.pixels.data();
    }
    if (settings.mipmapped) {
        UploadMipmappedImage(internalFormat, picture.width, picture.height, pixelFormat, pixels);
    } else {
        // The filter first: a texture created with a mipmapped filter gets room for a chain.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, picture.width, picture.height, 0, pixelFormat, GL_UNSIGNED_BYTE,
                     pixels);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, settings.wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, settings.wrap);
    // Zero leaves the mode as it was. The mode belongs to the texture unit and not to this
    // texture, so setting it also affects what is drawn with other textures on that unit.
    if (settings.environmentMode != 0)
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, settings.environmentMode);
    return PictureSize{picture.width, picture.height};
}
