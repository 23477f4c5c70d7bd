/*
 * Writes pictures built in memory to temporary files, loads them through LoadTGA and LoadBMP, and
 * compares the buffer and outputs with what went in. ReadTga and ReadBmp gather the returned
 * buffer and the reference parameters into one result, so a test can check both after a single
 * call. Good pictures must come back byte for byte; damaged ones must give a null buffer and zero
 * sizes.
 */
#include "media/ImageReaders.h"
#include "media/PictureFixtures.h"

#include <gtest/gtest.h>

namespace {

using fixtures::BitmapHeader;
using fixtures::Bytes;

// The starting values differ from what a failed load must leave (0, 0, GL_RGB8, GL_BGR_EXT), so a
// loader that returns early without writing its outputs fails the tests.
struct TgaResult {
    PixelBuffer pixels;
    int width = -1, height = -1;
    GLint internalFormat = 0;
    GLenum pixelFormat = 0;
};

TgaResult ReadTga(const Bytes& file)
{
    fixtures::TempFile temp("picture.tga", file);
    TgaResult r;
    r.pixels = LoadTGA(temp.Path(), r.width, r.height, r.internalFormat, r.pixelFormat);
    return r;
}

struct BmpResult {
    PixelBuffer pixels;
    int width = -1, height = -1;
};

BmpResult ReadBmp(const Bytes& file)
{
    fixtures::TempFile temp("picture.bmp", file);
    BmpResult r;
    r.pixels = LoadBMP(temp.Path(), r.width, r.height);
    return r;
}

// Counts 1, 2, 3 and so on, wrapping to 0 at the 256th byte. The tests ask for at most 36, so the
// bytes are all different and none is zero: a shifted, swapped or zero-filled byte shows in the
// comparison.
Bytes Sequence(size_t count)
{
    Bytes b(count);
    for (size_t i = 0; i < count; ++i)
        b[i] = static_cast<unsigned char>(i + 1);
    return b;
}

// Byte 2 of a TGA header is the image type. The file is taken by value, so the caller's picture
// stays intact for the next case.
Bytes WithImageType(Bytes file, unsigned char type)
{
    file[2] = type;
    return file;
}

TEST(LoadTGA, ReadsEachDepthWithItsFormats)
{
    struct Case {
        int bits;
        GLint internalFormat;
        GLenum pixelFormat;
    } cases[] = {
        {8, GL_LUMINANCE8, GL_LUMINANCE},
        {24, GL_RGB8, GL_BGR_EXT},
        {32, GL_RGBA8, GL_BGRA_EXT},
    };
    for (const Case& c : cases) {
        // Gives 9, 27 and 36 bytes. At a width of 3 the 8-bit and 24-bit rows are 3 and 9 bytes,
        // not multiples of four, so a reader that expected padding would fail here.
        const Bytes pixels = Sequence(3 * 3 * c.bits / 8);
        Bytes file = fixtures::Targa(3, 3, c.bits, pixels);
        file.insert(file.end(), {'f', 'o', 'o', 't'}); // a footer after the pixels is ignored
        const TgaResult r = ReadTga(file);
        ASSERT_TRUE(r.pixels) << c.bits << " bits";
        EXPECT_EQ(r.width, 3);
        EXPECT_EQ(r.height, 3);
        EXPECT_EQ(r.internalFormat, c.internalFormat);
        EXPECT_EQ(r.pixelFormat, c.pixelFormat);
        // The bytes must come back in file order: blue stays first, which is why the pixel format
        // reported is BGR or BGRA and not RGB.
        EXPECT_EQ(Bytes(r.pixels.get(), r.pixels.get() + pixels.size()), pixels) << "rows of 9 bytes, no padding";
    }
}

TEST(LoadTGA, DamagedFilesGiveNullAndResetOutputs)
{
    // An 18-byte header and 12 bytes of pixels, so the cut at 17 loses just the last header byte
    // and the cut at the end just the last pixel byte.
    const Bytes full = fixtures::Targa(2, 2, 24, Sequence(12));
    const struct Case {
        const char* what;
        Bytes file;
    } cases[] = {
        {"0-byte file", {}},
        {"header cut short", Bytes(full.begin(), full.begin() + 17)},
        {"pixels cut short", Bytes(full.begin(), full.end() - 1)},
        {"header claims more pixels than the file holds", fixtures::Targa(4000, 4000, 32, Sequence(12))},
        {"width 0", fixtures::Targa(0, 2, 24, Sequence(12))},
        {"height 0", fixtures::Targa(2, 0, 24, Sequence(12))},
        {"16 bits per pixel", fixtures::Targa(2, 2, 16, Sequence(8))},
        {"no image (type 0)", WithImageType(full, 0)},
        {"colour-mapped (type 1)", WithImageType(full, 1)},
        {"run-length true colour (type 10)", WithImageType(full, 10)},
        {"run-length grey (type 11)", WithImageType(fixtures::Targa(2, 2, 8, Sequence(4)), 11)},
    };
    // The formats must fall back to the 24-bit pair whatever the header says, as in the 32-bit and
    // 8-bit cases of the table.
    for (const Case& c : cases) {
        const TgaResult r = ReadTga(c.file);
        EXPECT_FALSE(r.pixels) << c.what;
        EXPECT_EQ(r.width, 0) << c.what;
        EXPECT_EQ(r.height, 0) << c.what;
        EXPECT_EQ(r.internalFormat, GL_RGB8) << c.what;
        EXPECT_EQ(r.pixelFormat, static_cast<GLenum>(GL_BGR_EXT)) << c.what;
    }
    int w = 1, h = 1;
    GLint internalFormat = 0;
    GLenum pixelFormat = 0;
    EXPECT_FALSE(LoadTGA("/nonexistent/picture.tga", w, h, internalFormat, pixelFormat));
}

TEST(LoadBMP, PadsRowsToFourBytesWhenSizeImageIsZero)
{
    // Width 3: 9 bytes of pixels and 3 of padding per row.
    const Bytes pixels = Sequence(24);
    // Sequence fills the padding with non-zero bytes too, so comparing all 24 shows that the
    // padding stays in the returned buffer.
    const BmpResult r = ReadBmp(fixtures::Bitmap({.width = 3, .height = 2}, pixels));
    ASSERT_TRUE(r.pixels);
    EXPECT_EQ(r.width, 3);
    EXPECT_EQ(r.height, 2);
    EXPECT_EQ(Bytes(r.pixels.get(), r.pixels.get() + 24), pixels);
}

TEST(LoadBMP, ReadsFromThePixelOffsetAndKeepsTopDownRowsAsStored)
{
    const Bytes pixels = Sequence(8);
    // The headers take 54 bytes, so an offset of 58 leaves a gap of 4 before the pixels. A row of
    // two pixels is 6 bytes and 2 of padding.
    const BmpResult gap = ReadBmp(fixtures::Bitmap({.width = 2, .height = 1, .offBits = 58}, pixels));
    ASSERT_TRUE(gap.pixels);
    EXPECT_EQ(Bytes(gap.pixels.get(), gap.pixels.get() + 8), pixels);

    // A negative height marks rows stored from the top down. The loader reports it as positive but
    // does not flip the rows, so the caller cannot tell the order from the outputs.
    const BmpResult topDown = ReadBmp(fixtures::Bitmap({.width = 1, .height = -2}, pixels));
    ASSERT_TRUE(topDown.pixels);
    EXPECT_EQ(topDown.height, 2);
    EXPECT_EQ(Bytes(topDown.pixels.get(), topDown.pixels.get() + 8), pixels);
}

TEST(LoadBMP, DamagedFilesGiveNull)
{
    const Bytes rows = Sequence(24); // width 3, height 2
    const Bytes full = fixtures::Bitmap({.width = 3, .height = 2}, rows);
    Bytes notBm = full;
    notBm[0] = 'X';
    // The cuts fall inside the 14-byte file header and the 40-byte info header after it. Unpadded
    // rows come to 18 bytes where 24 are needed. A side of 100000 needs 30,000,000,000 bytes,
    // which does not fit in 32 bits, so the size has to be worked out in a wider type before it is
    // compared with the file.
    const struct Case {
        const char* what;
        Bytes file;
    } cases[] = {
        {"0-byte file", {}},
        {"file header cut short", Bytes(full.begin(), full.begin() + 13)},
        {"not BM", notBm},
        {"info header cut short", Bytes(full.begin(), full.begin() + 40)},
        {"bfOffBits below 54", fixtures::Bitmap({.width = 3, .height = 2, .offBits = 40}, rows)},
        {"bfOffBits past the end", fixtures::Bitmap({.width = 1, .height = 1, .offBits = 200}, {})},
        {"rows cut short", Bytes(full.begin(), full.end() - 1)},
        {"unpadded rows", fixtures::Bitmap({.width = 3, .height = 2}, Sequence(18))},
        {"biSizeImage smaller than the rows need", fixtures::Bitmap({.width = 3, .height = 2, .sizeImage = 18}, rows)},
        {"biSizeImage larger than the file holds", fixtures::Bitmap({.width = 3, .height = 2, .sizeImage = 48}, rows)},
        {"header claims more pixels than the file holds", fixtures::Bitmap({.width = 100000, .height = 100000}, rows)},
        {"8 bits per pixel", fixtures::Bitmap({.width = 3, .height = 2, .bitCount = 8}, rows)},
        {"width 0", fixtures::Bitmap({.width = 0, .height = 2}, rows)},
        {"height 0", fixtures::Bitmap({.width = 3, .height = 0}, rows)},
        {"negative width", fixtures::Bitmap({.width = -3, .height = 2}, rows)},
    };
    for (const Case& c : cases) {
        const BmpResult r = ReadBmp(c.file);
        EXPECT_FALSE(r.pixels) << c.what;
        EXPECT_EQ(r.width, 0) << c.what;
        EXPECT_EQ(r.height, 0) << c.what;
    }
}

} // namespace
