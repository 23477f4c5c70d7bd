/*
 * Draws text as textured quads on the pixel grid. Create rasterises a face at the layout's scale
 * into the glyph atlas. Print asks GL for the raster position of the text and emits its quads at
 * once, while Queue stores that position for DrawQueued to emit in one batch. Both ways read the
 * atlas through NextGlyph and draw between BeginGlyphs and EndGlyphs, which save and restore the
 * GL state. The font instance and the recording sink are file-wide and unguarded.
 */
#define GL_GLEXT_PROTOTYPES // glFogCoordf
#include "media/Font.h"

#include "media/ScreenLayout.h"
#include "media/Utf8.h"
#include "platform/FontRasterizer.h"

#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {
// Nothing deletes the font at program exit by itself, and references handed out by Instance()
// dangle after DeleteInstance.
CFont* g_font = nullptr;
// Not owned: the vector must stay alive until RecordPrints is given null or another sink.
std::vector<PrintedText>* g_printSink = nullptr;
} // namespace

CFont& CFont::Instance()
{
    if (!g_font)
        g_font = new CFont;
    return *g_font;
}

void CFont::RecordPrints(std::vector<PrintedText>* sink) { g_printSink = sink; }

void CFont::DeleteInstance()
{
    delete g_font;
    g_font = nullptr;
}

int CFont::ScaledPixels(int layoutPixels) const
{
    // Rounds to the nearest pixel: 15 layout pixels at scale 1.5 give 22.5 and so 23. A width of 0
    // stays 0.
    return static_cast<int>(std::lround(static_cast<float>(layoutPixels) * createdScale));
}

void CFont::FollowLayoutScale()
{
    if (lastHeight > 0 && LayoutScale() != createdScale)
        Create(lastFace.c_str(), lastHeight, lastWidth, lastCharacters);
}

void CFont::Create(const char* face, int height, int width, FontCharacters characters)
{
    lastFace = face ? face : "";
    lastHeight = height;
    lastWidth = width;
    lastCharacters = characters;
    // Has to come before the ScaledPixels calls below, which multiply by createdScale; otherwise
    // the glyphs would be built at the previous scale.
    createdScale = LayoutScale();
    const platform::FontRequest request{lastFace, true, ScaledPixels(height), ScaledPixels(width)};
    const int count = characters == FontCharacters::Latin ? kLatinCharacterCount : kCharacterCount;
    atlas.Build(platform::RasterizeGlyphs(request, kFirstCharacter, count));
}

const CGlyphAtlas::Glyph* CFont::NextGlyph(std::string_view text, size_t& i) const
{
    const uint32_t codePoint = utf8::NextCodePoint(text, i);
    // The C1 controls between the two ranges are no characters to draw.
    if (codePoint < kFirstCharacter || (codePoint >= 0x80 && codePoint < 0xA0))
        return nullptr;
    // The atlas is one run of characters from 32, so 'A' (65) is glyph 33. U+00E9 gives 201, which
    // is past the 96 glyphs of an Ascii atlas and returns null.
    const size_t index = codePoint - kFirstCharacter;
    return index < atlas.Glyphs().size() ? &atlas.Glyphs()[index] : nullptr;
}

float CFont::TextWidth(std::string_view text) const
{
    float width = 0.0f;
    for (size_t i = 0; i < text.size();)
        if (const CGlyphAtlas::Glyph* g = NextGlyph(text, i))
            width += g->advance;
    // Advances are in rasterised pixels and are divided back to layout pixels: 30 at scale 1.5 is
    // 20.
    return createdScale > 0.0f ? width / createdScale : width;
}

bool CFont::ComputeRasterOrigin(float x, float y, RasterOrigin& origin)
{
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, -1.0f); // inside the depth range of the 2D projection
    glRasterPos2f(x, y);
    glPopMatrix();
    GLint valid = GL_FALSE;
    glGetIntegerv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    if (!valid)
        return false;
    glGetFloatv(GL_CURRENT_RASTER_POSITION, origin.window);
    glGetFloatv(GL_CURRENT_RASTER_COLOR, origin.color);
    glGetFloatv(GL_CURRENT_RASTER_DISTANCE, &origin.distance);
    return true;
}

void CFont::Print(std::string_view text, float x, float y) const
{
    if (atlas.Texture() == 0 || text.empty())
        return;
    RasterOrigin origin{};
    if (!ComputeRasterOrigin(x, y, origin))
        return;
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    BeginGlyphs(viewport);
    glBegin(GL_QUADS);
    EmitGlyphs(text, origin, viewport);
    glEnd();
    EndGlyphs();
}

void CFont::Queue(std::string_view text, float x, float y)
{
    RasterOrigin origin{};
    // Only place and colour are fixed here. The glyphs are looked up in DrawQueued, so a Create in
    // between shows the queued texts in the new face.
    if (atlas.Texture() != 0 && !text.empty() && ComputeRasterOrigin(x, y, origin))
        queued.push_back({std::string(text), origin});
}

void CFont::DrawQueued()
{
    if (queued.empty())
        return;
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    BeginGlyphs(viewport);
    glBegin(GL_QUADS);
    for (const QueuedText& text : queued)
        EmitGlyphs(text.text, text.origin, viewport);
    glEnd();
    EndGlyphs();
    queued.clear();
}

void CFont::BeginGlyphs(const int viewport[4]) const
{
    // Window pixels, with window depth as z, in the viewport's frame.
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_FOG_BIT | GL_CURRENT_BIT | GL_TRANSFORM_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Near 0 and far -1 make a vertex's z its window depth under the default depth range: 0.25
    // becomes -0.5 after projection and 0.25 again in the window.
    glOrtho(0, viewport[2], 0, viewport[3], 0, -1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    // A glyph's fragments take the raster colour and fog; only its set bits pass.
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, atlas.Texture());
    // With an alpha texture GL_MODULATE keeps the colour and scales only alpha, so a clear bit
    // ends at alpha 0, fails the alpha test and leaves the depth buffer untouched too.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glFogi(GL_FOG_COORDINATE_SOURCE, GL_FOG_COORDINATE);
}

void CFont::EndGlyphs()
{
    // BeginGlyphs left the modelview stack current, so that is popped first, then the projection;
    // glPopAttrib comes last and restores the caller's matrix mode.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
}

void CFont::EmitGlyphs(std::string_view text, const RasterOrigin& origin, const int viewport[4]) const
{
    glFogCoordf(origin.distance);
    glColor4fv(origin.color);
    const float texelWidth = 1.0f / static_cast<float>(atlas.Width());
    const float texelHeight = 1.0f / static_cast<float>(atlas.Height());
    const float z = origin.window[2];
    float penX = origin.window[0] - static_cast<float>(viewport[0]);
    const float penY = origin.window[1] - static_cast<float>(viewport[1]);
    // The box starts inside out: the first drawn glyph replaces all four sides, and if none is
    // drawn left stays greater than right and nothing is recorded.
    PrintedText printed{std::string(text), 1e9f, 1e9f, -1e9f, -1e9f};
    for (size_t i = 0; i < text.size();) {
        const CGlyphAtlas::Glyph* glyph = NextGlyph(text, i);
        if (!glyph)
            continue; // characters the font lacks are left out
        const CGlyphAtlas::Glyph& g = *glyph;
        if (g.width > 0 && g.height > 0) {
            // glBitmap's lower-left corner: the raster position less the origin, rounded down
            // after the small nudge GL implementations add against positions a hair below a
            // whole pixel.
            constexpr float kEpsilon = 0.0001f;
            // The pen keeps its fraction and each glyph is floored by itself, so rounding errors
            // do not add up. With an origin of 0, a pen at 10.6 gives 10 and one at 10.99995 gives
            // 11.
            const float left = std::floor(penX + kEpsilon - g.originX);
            const float bottom = std::floor(penY + kEpsilon - g.originY);
            const float right = left + static_cast<float>(g.width);
            const float top = bottom + static_cast<float>(g.height);
            const float s0 = static_cast<float>(g.x) * texelWidth;
            const float s1 = static_cast<float>(g.x + g.width) * texelWidth;
            const float t0 = static_cast<float>(g.y) * texelHeight;
            const float t1 = static_cast<float>(g.y + g.height) * texelHeight;
            glTexCoord2f(s0, t0); glVertex3f(left, bottom, z);
            glTexCoord2f(s1, t0); glVertex3f(right, bottom, z);
            glTexCoord2f(s1, t1); glVertex3f(right, top, z);
            glTexCoord2f(s0, t1); glVertex3f(left, top, z);
            if (g_printSink) {
                const float height = static_cast<float>(viewport[3]);
                printed.left = std::min(printed.left, left);
                printed.right = std::max(printed.right, right);
                // Flipped to count from the top: in a viewport 600 high, a glyph from 100 to 120
                // is recorded as top 480, bottom 500.
                printed.top = std::min(printed.top, height - top);
                printed.bottom = std::max(printed.bottom, height - bottom);
            }
        }
        penX += g.advance;
    }
    if (g_printSink && printed.left <= printed.right)
        g_printSink->push_back(printed);
}
