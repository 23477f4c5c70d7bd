/*
 * Feeds small generated picture files to the texture loader and checks what reaches OpenGL by
 * reading texels, parameters and drawn pixels back. Each loader test writes a temporary file,
 * loads it into the fixture's texture name under one of the settings, and compares the result. The
 * reading helpers work on whatever texture is bound to GL_TEXTURE_2D, so the order of loading,
 * binding and reading matters. A recorder stands in for message boxes, so failed loads can be
 * checked without a dialog. The last tests cover the texture manager, one shared instance that is
 * emptied around each test.
 */
#include "media/PictureFixtures.h"
#include "media/TextureFile.h"
#include "media/TextureManager.h"
#include "platform/MessageBox.h"
#include "scene/GLState.h"
#include "scene/PictureQuad.h"
#include "support/GLContext.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using fixtures::Bytes;

struct Level0 {
    int width = 0, height = 0;
    GLint internalFormat = 0;
    std::vector<unsigned char> rgb; // tightly packed, bottom row first
};

// Leaves the texture bound and the pack alignment at 1; later TexParameter and glGetTexImage calls
// in the tests build on that.
Level0 ReadLevel0(GLuint name)
{
    Level0 level;
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &level.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &level.height);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &level.internalFormat);
    level.rgb.resize(static_cast<size_t>(level.width * level.height * 3));
    // With the default alignment of 4, GL would pad each 9-byte row of a 3 pixel wide level to 12
    // and write past the end of rgb: 21 bytes into 18 for a height of 2.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, level.rgb.data());
    return level;
}

// Collects messages while it lives. The hook holds a pointer to this object, so the destructor
// must clear it; it sets null rather than an earlier hook, so two recorders must not overlap.
class MessageRecorder {
public:
    MessageRecorder()
    {
        platform::SetMessageBoxHook([this](const std::string& text, const std::string& caption) { seen.emplace_back(text, caption); });
    }
    ~MessageRecorder() { platform::SetMessageBoxHook(nullptr); }
    std::vector<std::pair<std::string, std::string>> seen;
};

class TextureUploadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_GL_CONTEXT();
        glGenTextures(1, &name);
    }
    void TearDown() override
    {
        if (name)
            glDeleteTextures(1, &name);
    }
    GLuint name = 0;
};

struct Rgb {
    unsigned char r, g, b;
    bool operator==(const Rgb&) const = default;
};
constexpr Rgb kBlue{0, 0, 255}, kRed{255, 0, 0};
// The picture files store blue first, while ReadLevel0 asks for GL_RGB, so kBgrBlue in a file must
// come back as kBlue.
const Bytes kBgrBlue{255, 0, 0}, kBgrGreen{0, 255, 0}, kBgrRed{0, 0, 255};

Rgb At(const Level0& level, int x, int y)
{
    // Rows follow each other without gaps: in a level 3 wide, x 2 and y 1 give (3 + 2) * 3 = byte
    // 15. The caller must keep x and y inside the level.
    const unsigned char* p = &level.rgb[static_cast<size_t>((y * level.width + x) * 3)];
    return {p[0], p[1], p[2]};
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

GLint TexParameter(GLenum which)
{
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, which, &value);
    return value;
}

GLint EnvironmentMode()
{
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    return mode;
}

TEST_F(TextureUploadTest, TargaOfThreeByThreeUploadsRowsOfNineBytes)
{
    // Every row blue, green, red from left to right; a wrong unpack alignment shifts rows 1 and 2.
    const Bytes row = Concat({kBgrBlue, kBgrGreen, kBgrRed});
    // Read with an alignment of 4, row 1 would start at byte 12 instead of 9 and begin with green.
    fixtures::TempFile file("3x3.tga", fixtures::Targa(3, 3, 24, Concat({row, row, row})));
    const std::optional<PictureSize> size = LoadTextureFile(file.Path(), name, texture_settings::kGamePicture);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 3);
    EXPECT_EQ(size->height, 3);

    const Level0 level = ReadLevel0(name);
    // The uploaded level may be scaled, so only its first and last columns are compared, and these
    // must be different columns.
    ASSERT_GT(level.width, 1);
    ASSERT_GT(level.height, 1);
    for (int y = 0; y < level.height; ++y) {
        EXPECT_EQ(At(level, 0, y), kBlue) << "row " << y;
        EXPECT_EQ(At(level, level.width - 1, y), kRed) << "row " << y;
    }
    GLint level1Width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &level1Width);
    EXPECT_EQ(level1Width, 1) << "the mipmap chain is built";
    EXPECT_EQ(TexParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_NEAREST);
    EXPECT_EQ(TexParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
}

TEST_F(TextureUploadTest, EightBitTargaBecomesLuminance)
{
    fixtures::TempFile file("grey.tga", fixtures::Targa(2, 2, 8, {200, 200, 200, 200}));
    ASSERT_TRUE(LoadTextureFile(file.Path(), name, texture_settings::kNoteTrackPicture));
    const Level0 level = ReadLevel0(name);
    EXPECT_EQ(level.internalFormat, GL_LUMINANCE8);
    // GL returns a luminance texel as (L, 0, 0) when asked for RGB, so only red is compared.
    EXPECT_EQ(At(level, 1, 1).r, 200) << "luminance reads back as red";
}

TEST_F(TextureUploadTest, BitmapOfWidthThreeUploadsPaddedRows)
{
    // Bottom row blue..red, top row red..blue, each padded with three bytes that must be skipped.
    const Bytes padding{0xEE, 0xEE, 0xEE};
    // Each row is 3 * 3 = 9 bytes of colour plus 3 of padding, as bitmap rows end on a multiple of
    // 4. The bottom row comes first, which is why y 0 is expected to start blue.
    const Bytes rows = Concat({kBgrBlue, kBgrGreen, kBgrRed, padding, kBgrRed, kBgrGreen, kBgrBlue, padding});
    fixtures::TempFile file("3x2.bmp", fixtures::Bitmap({.width = 3, .height = 2}, rows));
    ASSERT_TRUE(LoadTextureFile(file.Path(), name, texture_settings::kMenuPagePicture));
    const Level0 level = ReadLevel0(name);
    ASSERT_EQ(level.height, 2);
    EXPECT_EQ(At(level, 0, 0), kBlue);
    EXPECT_EQ(At(level, level.width - 1, 0), kRed);
    EXPECT_EQ(At(level, 0, 1), kRed);
    EXPECT_EQ(At(level, level.width - 1, 1), kBlue);
}

TEST_F(TextureUploadTest, AMenuPageBackgroundIsKeptTopRowFirst)
{
    // The padded rows of the bitmap above: the top row (red..blue) becomes the texture's first.
    const Bytes padding{0xEE, 0xEE, 0xEE};
    const Bytes rows = Concat({kBgrBlue, kBgrGreen, kBgrRed, padding, kBgrRed, kBgrGreen, kBgrBlue, padding});
    fixtures::TempFile file("3x2.bmp", fixtures::Bitmap({.width = 3, .height = 2}, rows));
    ASSERT_TRUE(LoadTextureFile(file.Path(), name, texture_settings::kMenuPageBackground));
    const Level0 level = ReadLevel0(name);
    ASSERT_EQ(level.width, 3);
    ASSERT_EQ(level.height, 2);
    EXPECT_EQ(At(level, 0, 0), kRed);
    EXPECT_EQ(At(level, 1, 0), (Rgb{0, 255, 0}));
    EXPECT_EQ(At(level, 2, 0), kBlue);
    EXPECT_EQ(At(level, 0, 1), kBlue);
    EXPECT_EQ(At(level, 2, 1), kRed);
    // One byte for each of the 3 * 2 texels. The read relies on ReadLevel0 having left this
    // texture bound and the alignment at 1; otherwise rows of 3 bytes would be padded to 4 and
    // overrun the vector.
    std::vector<unsigned char> alpha(6);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, alpha.data());
    EXPECT_EQ(alpha, std::vector<unsigned char>(6, 255));
    EXPECT_EQ(TexParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
}

TEST_F(TextureUploadTest, AMenuPagePictureHasNoChainAndDrawnAtItsSizeLooksAsMipmapped)
{
    // A 64 by 64 picture of noise: any sampling of a smaller level would blur it.
    constexpr int kSide = 64;
    Bytes pixels;
    // The product wraps in 32-bit unsigned arithmetic and its top byte is kept: i 0 gives 0 for
    // channel 0 and 179 for channel 1. Rows are 64 * 3 = 192 bytes, a multiple of 4, so the bitmap
    // needs no padding.
    for (int i = 0; i < kSide * kSide; ++i)
        for (int channel = 0; channel < 3; ++channel)
            pixels.push_back(static_cast<unsigned char>((i * 97 + channel * 61) * 2654435761u >> 24));
    fixtures::TempFile file("noise.bmp", fixtures::Bitmap({.width = kSide, .height = kSide}, pixels));
    std::vector<unsigned char> drawn[2];
    // The pass without a chain comes first: both share one name, and a level 1 left over from the
    // mipmapped load could spoil the check for width 0.
    for (int way = 0; way < 2; ++way) {
        TextureSettings settings = texture_settings::kMenuPagePicture;
        settings.mipmapped = way == 1;
        ASSERT_TRUE(LoadTextureFile(file.Path(), name, settings));
        GLint level1Width = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &level1Width);
        EXPECT_EQ(level1Width, way == 1 ? kSide / 2 : 0);
        EXPECT_EQ(TexParameter(GL_TEXTURE_MIN_FILTER), way == 1 ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);

        SetPixelProjection(800, 600);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_TEXTURE_2D);
        // The quad covers 64 by 64 pixels, one per texel, so level 0 is the one to sample and both
        // passes must match byte for byte.
        DrawPictureQuad(100, 100, 100 + kSide, 100 + kSide);
        glDisable(GL_TEXTURE_2D);
        drawn[way].resize(kSide * kSide * 4);
        // glReadPixels counts rows from the bottom, while the quad is placed from the top: 600 -
        // 100 - 64 = 436 is its lower edge.
        glReadPixels(100, 600 - 100 - kSide, kSide, kSide, GL_RGBA, GL_UNSIGNED_BYTE, drawn[way].data());
    }
    EXPECT_TRUE(drawn[0] == drawn[1]);
}

TEST_F(TextureUploadTest, EachOwnerGetsItsWrapEnvironmentAndMessage)
{
    // 2 * 2 texels of 3 bytes make 12 for the targa; bitmap rows of 6 bytes are padded to 8, which
    // makes 16.
    const Bytes targa = fixtures::Targa(2, 2, 24, Bytes(12, 0x80));
    const Bytes bitmap = fixtures::Bitmap({.width = 2, .height = 2}, Bytes(16, 0x80));
    const struct Case {
        const char* owner;
        const TextureSettings& settings;
        bool bitmap;
        GLint wrap;
        GLint environment; // 0: the environment is left alone
        const char* text;
        const char* caption;
    } cases[] = {
        {"game picture", texture_settings::kGamePicture, false, GL_CLAMP_TO_EDGE, GL_REPLACE, "Error with file.", "..Error.."},
        {"fretboard", texture_settings::kFretboard, false, GL_REPEAT, GL_REPLACE, "Error with file.", "..Error.."},
        {"credits portrait", texture_settings::kCreditsPortrait, true, GL_CLAMP_TO_EDGE, GL_DECAL, "Error with file.", "..Error.."},
        {"menu page picture", texture_settings::kMenuPagePicture, true, GL_CLAMP_TO_EDGE, GL_DECAL, "Error with file.", "..Error.."},
        {"menu page background", texture_settings::kMenuPageBackground, true, GL_CLAMP_TO_EDGE, GL_DECAL, "Error with file.", "..Error.."},
        {"note track picture", texture_settings::kNoteTrackPicture, false, GL_CLAMP_TO_EDGE, GL_REPLACE, "Error with file.", "..Error.."},
        {"HUD image", texture_settings::kHudImage, false, GL_CLAMP_TO_EDGE, GL_REPLACE, "Error with file.", "..Error.."},
        {"HUD pop-up", texture_settings::kHudPopup, false, GL_CLAMP_TO_EDGE, GL_REPLACE, "Hey dummy, learn to copy files", "Noob"},
        {"cutscene picture", texture_settings::kCutscenePicture, false, GL_CLAMP_TO_EDGE, GL_REPLACE, "Hey dummy, learn to copy files", "Noob"},
        {"world map picture", texture_settings::kWorldMapPicture, false, GL_CLAMP_TO_EDGE, GL_REPLACE, "Hey dummy, learn to copy files", "Noob"},
        {"texture manager", texture_settings::kManagedTexture, false, GL_REPEAT, 0, "Texture could not load.", "Error"},
    };
    for (const Case& c : cases) {
        fixtures::TempFile file("owner", c.bitmap ? bitmap : targa);
        // No row of the table expects GL_MODULATE to be set, so a changed environment shows, and
        // one left alone still reads as GL_MODULATE.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        // Made anew for each owner, so the count starts at zero: none after the good load, two
        // after the wrong format and the missing file.
        MessageRecorder messages;
        ASSERT_TRUE(LoadTextureFile(file.Path(), name, c.settings)) << c.owner;
        EXPECT_EQ(TexParameter(GL_TEXTURE_WRAP_S), c.wrap) << c.owner;
        EXPECT_EQ(TexParameter(GL_TEXTURE_WRAP_T), c.wrap) << c.owner;
        EXPECT_EQ(EnvironmentMode(), c.environment ? c.environment : GL_MODULATE) << c.owner;
        EXPECT_TRUE(messages.seen.empty()) << c.owner;

        // The other reader's format is a file this owner cannot read.
        fixtures::TempFile wrongFormat("wrong", c.bitmap ? targa : bitmap);
        EXPECT_FALSE(LoadTextureFile(wrongFormat.Path(), name, c.settings)) << c.owner;
        EXPECT_FALSE(LoadTextureFile("Assets\\Images\\missing.tga", name, c.settings)) << c.owner;
        ASSERT_EQ(messages.seen.size(), 2u) << c.owner;
        for (const auto& [text, caption] : messages.seen) {
            EXPECT_EQ(text, c.text) << c.owner;
            EXPECT_EQ(caption, c.caption) << c.owner;
        }
    }
}

// The manager outlives each test, so it is emptied before, to make indices start at 0, and after,
// so that no textures remain for a later test.
class TextureManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_GL_CONTEXT();
        CTextureManager::Instance().UnloadAll();
    }
    void TearDown() override { CTextureManager::Instance().UnloadAll(); }
};

TEST_F(TextureManagerTest, IndicesRestartAtZeroAfterUnloadAll)
{
    CTextureManager& manager = CTextureManager::Instance();
    fixtures::TempFile file("managed.tga", fixtures::Targa(3, 3, 24, Bytes(27, 0x40)));
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(manager.LoadTexture(file.Path()), i);
    const GLuint first = manager.GetTexture(0);
    ASSERT_TRUE(glIsTexture(first));

    manager.UnloadAll();
    EXPECT_EQ(manager.Count(), 0);
    EXPECT_FALSE(glIsTexture(first)) << "UnloadAll deletes the textures";

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(manager.LoadTexture(file.Path()), i);
    EXPECT_EQ(manager.Count(), 3);
    // The same path loaded again gets its own texture instead of sharing the first.
    EXPECT_NE(manager.GetTexture(0), manager.GetTexture(2));
    EXPECT_EQ(manager.GetWidth(2), 3) << "the size as read from the file, not the scaled texture's";
    EXPECT_EQ(manager.GetHeight(2), 3);
}

TEST_F(TextureManagerTest, FailedLoadReturnsMinusOneAndAddsNoEntry)
{
    CTextureManager& manager = CTextureManager::Instance();
    fixtures::TempFile good("good.tga", fixtures::Targa(1, 1, 32, {1, 2, 3, 4}));
    ASSERT_EQ(manager.LoadTexture(good.Path()), 0);

    MessageRecorder messages;
    EXPECT_EQ(manager.LoadTexture("Assets\\Images\\missing.tga"), -1);
    EXPECT_EQ(manager.Count(), 1);
    ASSERT_EQ(messages.seen.size(), 1u);
    EXPECT_EQ(messages.seen[0], std::make_pair(std::string("Texture could not load."), std::string("Error")));
    // The next index is 1, not 2: the failed load used none up.
    EXPECT_EQ(manager.LoadTexture(good.Path()), 1);

    // Two entries exist now, so 2 is the first index past the end, and -1 is what a failed load
    // returns; each gives 0, GL's name for no texture.
    for (int bad : {-1, 2, 1000})
        EXPECT_EQ(manager.GetTexture(bad), 0u) << bad;
}

} // namespace
