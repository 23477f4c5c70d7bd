#define GL_GLEXT_PROTOTYPES // glGenerateMipmap
#include "media/TextureFile.h"

#include "media/ImageReaders.h"
#include "platform/MessageBox.h"

namespace {

struct Picture {
    PixelBuffer pixels;
    int width = 0;
    int height = 0;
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

} // namespace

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
    if (!picture.pixels) {
        platform::ShowMessageBox(settings.message, settings.caption);
        return std::nullopt;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, settings.unpackAlignment);
    if (settings.mipmapped) {
        UploadMipmappedImage(picture.internalFormat, picture.width, picture.height, picture.pixelFormat, picture.pixels.get());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, picture.internalFormat, picture.width, picture.height, 0, picture.pixelFormat,
                     GL_UNSIGNED_BYTE, picture.pixels.get());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, settings.wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, settings.wrap);
    if (settings.environmentMode != 0)
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, settings.environmentMode);
    return PictureSize{picture.width, picture.height};
}
