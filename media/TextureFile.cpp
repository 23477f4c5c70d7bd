#include "media/TextureFile.h"

#include "media/ImageReaders.h"
#include "media/MipmapChain.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"

#include <cstdio>
#include <cstring>
#include <vector>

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

int BytesPerPixel(GLenum pixelFormat)
{
    switch (pixelFormat) {
    case GL_LUMINANCE:
    case GL_ALPHA: return 1;
    case GL_LUMINANCE_ALPHA: return 2;
    case GL_BGRA_EXT:
    case GL_RGBA: return 4;
    default: return 3;
    }
}

// A copy of the pixels without the padding at the end of each row; empty when the rows are
// packed already.
std::vector<unsigned char> TightRows(const unsigned char* pixels, int width, int height, int bytesPerPixel,
                                     GLint alignment)
{
    const size_t tightRow = static_cast<size_t>(width) * static_cast<size_t>(bytesPerPixel);
    const size_t align = alignment > 0 ? static_cast<size_t>(alignment) : 1;
    const size_t paddedRow = (tightRow + align - 1) / align * align;
    std::vector<unsigned char> tight;
    if (paddedRow == tightRow)
        return tight;
    tight.resize(tightRow * static_cast<size_t>(height));
    for (int row = 0; row < height; ++row)
        std::memcpy(tight.data() + tightRow * static_cast<size_t>(row), pixels + paddedRow * static_cast<size_t>(row),
                    tightRow);
    return tight;
}

// The levels below the picture from its mipmap file, read into file; made here when there is
// none, or when the one there is damaged or was made for another picture (said on stderr).
const unsigned char* ReadOrMakeLevels(std::string_view path, const unsigned char* pixels, int width, int height,
                                      int bytesPerPixel, std::vector<unsigned char>& file)
{
    const std::string levelsPath = MipmapFilePath(path);
    if (platform::ReadWholeFile(levelsPath, file, MipmapFileSize(width, height, bytesPerPixel)))
        if (const unsigned char* levels = FindMipmapLevels(file.data(), file.size(), pixels, width, height, bytesPerPixel))
            return levels;
    if (platform::IsFile(levelsPath))
        std::fprintf(stderr, "%s does not belong to its picture; its levels are made at load\n", levelsPath.c_str());
    file = MakeMipmapLevels(pixels, width, height, bytesPerPixel);
    return file.data();
}

} // namespace

void UploadMipmappedImage(std::string_view path, GLint internalFormat, int width, int height, GLenum pixelFormat,
                          const unsigned char* pixels)
{
    // The filter first: with a mipmap filter set, the driver gives level 0 the storage of the
    // whole chain; otherwise every level below gets storage of its own until the first draw.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, kMipmappedMinFilter);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, pixelFormat, GL_UNSIGNED_BYTE, pixels);
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    const int bytesPerPixel = BytesPerPixel(pixelFormat);
    const std::vector<unsigned char> tight = TightRows(pixels, width, height, bytesPerPixel, alignment);
    std::vector<unsigned char> file;
    const unsigned char* level =
        ReadOrMakeLevels(path, tight.empty() ? pixels : tight.data(), width, height, bytesPerPixel, file);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLint number = 1;
    for (const MipmapLevelSize& size : MipmapLevelSizes(width, height)) {
        glTexImage2D(GL_TEXTURE_2D, number++, internalFormat, size.width, size.height, 0, pixelFormat, GL_UNSIGNED_BYTE,
                     level);
        level += static_cast<size_t>(size.width) * static_cast<size_t>(size.height) * static_cast<size_t>(bytesPerPixel);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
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
        UploadMipmappedImage(path, picture.internalFormat, picture.width, picture.height, picture.pixelFormat, picture.pixels.get());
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
