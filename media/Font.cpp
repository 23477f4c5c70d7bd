#include "media/Font.h"

#include "media/ScreenLayout.h"
#include "platform/FontRasterizer.h"

#include <cmath>
#include <string>
#include <vector>

namespace {
CFont* g_font = nullptr;
}

CFont& CFont::Instance()
{
    if (!g_font)
        g_font = new CFont;
    return *g_font;
}

void CFont::DeleteInstance()
{
    delete g_font;
    g_font = nullptr;
}

CFont::~CFont() { FreeLists(); }

int CFont::ScaledPixels(int layoutPixels) const
{
    return static_cast<int>(std::lround(static_cast<float>(layoutPixels) * createdScale));
}

void CFont::FollowLayoutScale()
{
    if (listBase != 0 && LayoutScale() != createdScale)
        Create(lastFace.c_str(), lastHeight, lastWidth);
}

void CFont::FreeLists()
{
    if (listBase != 0)
        glDeleteLists(listBase, kCharacterCount);
    listBase = 0;
}

void CFont::Create(const char* face, int height, int width)
{
    lastFace = face ? face : "";
    lastHeight = height;
    lastWidth = width;
    createdScale = LayoutScale();
    FreeLists();
    listBase = glGenLists(kCharacterCount);
    if (listBase == 0)
        return;
    const platform::FontRequest request{lastFace, true, ScaledPixels(height), ScaledPixels(width)};
    const std::vector<platform::GlyphBitmap> glyphs = platform::RasterizeGlyphs(request, kFirstCharacter, kCharacterCount);

    // The bitmaps are copied into the lists with the unpack state of this moment.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    for (int i = 0; i < kCharacterCount; ++i) {
        glNewList(listBase + static_cast<GLuint>(i), GL_COMPILE);
        if (static_cast<size_t>(i) < glyphs.size()) {
            const platform::GlyphBitmap& g = glyphs[static_cast<size_t>(i)];
            glBitmap(g.width, g.height, g.originX, g.originY, g.advance, 0.0f, g.bits.empty() ? nullptr : g.bits.data());
        }
        glEndList();
    }
    glPopClientAttrib();
}

void CFont::Print(std::string_view text, float x, float y) const
{
    // Characters without a list of this font are left out rather than calling other lists.
    std::string printable;
    printable.reserve(text.size());
    for (const char c : text) {
        const unsigned char code = static_cast<unsigned char>(c);
        if (code >= kFirstCharacter && code < kFirstCharacter + kCharacterCount)
            printable.push_back(c);
    }
    if (listBase == 0 || printable.empty())
        return;

    glPushMatrix();
    glTranslatef(0.0f, 0.0f, -1.0f); // inside the depth range of the 2D projection
    glPushAttrib(GL_LIST_BIT);
    glListBase(listBase - kFirstCharacter);
    glRasterPos2f(x, y);
    glCallLists(static_cast<GLsizei>(printable.size()), GL_UNSIGNED_BYTE, printable.data());
    glPopAttrib();
    glPopMatrix();
}
