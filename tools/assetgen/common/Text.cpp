/*
 * Turns strings into coverage masks and draws them with optional outline, glow, shadow and
 * gradient. RenderText gets a face from the shared FontLibrary, measures the glyphs and renders
 * them into a white picture whose alpha is the ink. DrawText pads that mask, widens it with
 * Dilated where needed, and draws tinted copies from back to front: glow, shadow, outline, body.
 * All font access goes through one library object, whose mutex is held for the whole of a
 * rendering or measuring call.
 */
#include "common/Text.h"

#include "common/Paint.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace {
// Opens each family and weight once and keeps the face until the program ends. Callers of Face
// must hold the mutex, and keep it while they use the face: its size and its current glyph are
// part of the shared object, so another thread could change them halfway through.
struct FontLibrary {
    FT_Library library = nullptr;
    std::map<std::string, FT_Face> faces;
    std::mutex mutex;

    FontLibrary()
    {
        if (FT_Init_FreeType(&library) != 0)
            throw std::runtime_error("FreeType failed to start");
    }
    ~FontLibrary()
    {
        // The faces belong to the library, so they are released before it.
        for (auto& [name, face] : faces)
            FT_Done_Face(face);
        FT_Done_FreeType(library);
    }

    FT_Face Face(const std::string& family, bool bold)
    {
        const std::string key = family + (bold ? ":bold" : ":regular");
        if (auto found = faces.find(key); found != faces.end())
            return found->second;
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        // Fontconfig expects both substitution steps before a match. It picks the closest font
        // available, so an unknown family usually yields a substitute and not an error.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        FcChar8* file = nullptr;
        int index = 0;
        if (!match || FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch)
            throw std::runtime_error("no font found for " + family);
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FT_Face face = nullptr;
        const FT_Error error = FT_New_Face(library, reinterpret_cast<const char*>(file), index, &face);
        // The file name points into the match, so the match must live until the face has been
        // opened.
        FcPatternDestroy(match);
        if (error != 0)
            throw std::runtime_error("cannot open the font file for " + family);
        faces[key] = face;
        return face;
    }
};

FontLibrary& Fonts()
{
    // Created on first use; the language guarantees a single construction even if several threads
    // arrive together.
    static FontLibrary fonts;
    return fonts;
}
} // namespace

TextMask RenderText(const std::string& family, bool bold, float pixelSize, const std::string& text)
{
    FontLibrary& fonts = Fonts();
    std::lock_guard lock(fonts.mutex);
    FT_Face face = fonts.Face(family, bold);
    // The size is in 64ths of a point, and at 72 dots per inch a point is one pixel. Fractional
    // sizes therefore work: 12.5 becomes 800.
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(pixelSize * 64)), 72, 72);
    const float ascent = face->size->metrics.ascender / 64.0f;
    // FreeType gives the descender as a negative number below the baseline, so it is negated to a
    // height.
    const float descent = -face->size->metrics.descender / 64.0f;

    // First pass: the pen positions, to size the mask.
    struct Placed {
        FT_UInt glyph;
        float pen;
    };
    std::vector<Placed> placed;
    float pen = 0;
    FT_UInt previous = 0;
    // Each byte is looked up as one character code; unsigned keeps bytes above 127 from turning
    // negative.
    for (unsigned char c : text) {
        const FT_UInt glyph = FT_Get_Char_Index(face, c);
        // Kerning depends on the pair, so it is added before the glyph is placed. The first glyph
        // has no predecessor and gets none.
        if (previous && FT_HAS_KERNING(face)) {
            FT_Vector kern;
            FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kern);
            pen += kern.x / 64.0f;
        }
        placed.push_back({glyph, pen});
        FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT);
        pen += face->glyph->advance.x / 64.0f;
        previous = glyph;
    }
    // Glyphs can reach beyond their advance or line height, so a margin surrounds the text: size
    // 40 gives 12 pixels.
    const int pad = static_cast<int>(std::ceil(pixelSize * 0.25f)) + 2;
    const int width = static_cast<int>(std::ceil(pen)) + 2 * pad;
    const int height = static_cast<int>(std::ceil(ascent + descent)) + 2 * pad;
    TextMask out{Image(width, height, {1, 1, 1, 0}), static_cast<float>(pad), pad + ascent, pen};
    for (const Placed& p : placed) {
        // A face holds only one loaded glyph at a time, and the first pass has replaced it with
        // each character, so every glyph is loaded again.
        FT_Load_Glyph(face, p.glyph, FT_LOAD_DEFAULT);
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        const int gx = static_cast<int>(std::lround(out.originX + p.pen)) + face->glyph->bitmap_left;
        // bitmap_top counts upwards from the baseline to the top row, hence the subtraction.
        const int gy = static_cast<int>(std::lround(out.baselineY)) - face->glyph->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned col = 0; col < bitmap.width; ++col) {
                const int x = gx + static_cast<int>(col), y = gy + static_cast<int>(row);
                if (x < 0 || y < 0 || x >= width || y >= height)
                    continue;
                float& a = out.mask.At(x, y).a;
                // Neighbouring glyph bitmaps may overlap, so coverage is added and capped at 1
                // instead of overwritten.
                a = std::min(1.0f, a + bitmap.buffer[row * bitmap.pitch + col] / 255.0f);
            }
    }
    return out;
}

std::vector<int> GlyphAdvances(const std::string& family, bool bold, int pixelSize, const std::string& text)
{
    FontLibrary& fonts = Fonts();
    std::lock_guard lock(fonts.mutex);
    FT_Face face = fonts.Face(family, bold);
    // The face may still have the size of an earlier call, so each user sets its own before
    // loading glyphs.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    std::vector<int> advances;
    for (unsigned char c : text) {
        FT_Load_Char(face, c, FT_LOAD_TARGET_MONO);
        // Advances are in 64ths of a pixel; adding 32 rounds to the nearest whole one: 480 (7.5
        // pixels) gives 512 >> 6 = 8.
        advances.push_back(static_cast<int>((face->glyph->advance.x + 32) >> 6));
    }
    return advances;
}

namespace {
// Squared distance transform of one line (Felzenszwalb and Huttenlocher): f holds 0 at ink
// and a large value elsewhere; on return it holds the squared distance to the nearest ink.
void DistanceLine(std::vector<float>& f)
{
    const int n = static_cast<int>(f.size());
    // Every position q contributes a parabola with its lowest point at height f[q]. v lists the
    // positions whose parabolas form the lower envelope, and z[k] to z[k + 1] is the stretch where
    // parabola k is lowest.
    std::vector<float> d(n), z(n + 1);
    std::vector<int> v(n);
    int k = 0;
    v[0] = 0;
    z[0] = -1e20f;
    z[1] = 1e20f;
    for (int q = 1; q < n; ++q) {
        // Where the parabolas of q and v[k] cross: with ink at 0 and 4, s = 16 / 8 = 2, the
        // midpoint.
        float s = ((f[q] + q * q) - (f[v[k]] + v[k] * v[k])) / (2.0f * q - 2.0f * v[k]);
        // If the crossing lies before the start of parabola k, the new one hides it completely, so
        // it is removed and the one before is tried. The huge negative z[0] stops k from falling
        // below 0.
        while (s <= z[k]) {
            --k;
            s = ((f[q] + q * q) - (f[v[k]] + v[k] * v[k])) / (2.0f * q - 2.0f * v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = 1e20f;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        // k only moves forward as q grows, so reading the envelope takes linear time.
        while (z[k + 1] < q)
            ++k;
        d[q] = (q - v[k]) * (q - v[k]) + f[v[k]];
    }
    f = d;
}

// The mask grown by `radius` pixels (for outlines), from the distance to the nearest ink.
Image Dilated(const Image& mask, float radius)
{
    const int w = mask.Width(), h = mask.Height();
    std::vector<float> field(static_cast<size_t>(w) * h);
    // Pixels at least half covered count as ink. The large value is finite because DistanceLine
    // subtracts such values from each other, which would not work with infinities.
    for (int i = 0; i < w * h; ++i)
        field[i] = mask.At(i % w, i / w).a >= 0.5f ? 0.0f : 1e10f;
    std::vector<float> line;
    for (int y = 0; y < h; ++y) {
        line.assign(field.begin() + static_cast<long>(y) * w, field.begin() + static_cast<long>(y + 1) * w);
        DistanceLine(line);
        std::copy(line.begin(), line.end(), field.begin() + static_cast<long>(y) * w);
    }
    // The columns must work on the result of the rows. Ink 3 columns and 4 rows away gives 9 after
    // the row pass and 9 + 16 = 25 after this one, a distance of 5.
    for (int x = 0; x < w; ++x) {
        line.resize(h);
        for (int y = 0; y < h; ++y)
            line[y] = field[static_cast<size_t>(y) * w + x];
        DistanceLine(line);
        for (int y = 0; y < h; ++y)
            field[static_cast<size_t>(y) * w + x] = line[y];
    }
    Image out(w, h, {1, 1, 1, 0});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float distance = std::sqrt(field[static_cast<size_t>(y) * w + x]);
            // Fades over one pixel at the new edge: with radius 2, distance 2 gives 0.5 and
            // distance 2.5 gives 0. Taking the maximum keeps the mask's own soft pixels.
            out.At(x, y).a = std::max(mask.At(x, y).a, std::clamp(radius + 0.5f - distance, 0.0f, 1.0f));
        }
    return out;
}

Image Padded(const Image& mask, int pad)
{
    Image out(mask.Width() + 2 * pad, mask.Height() + 2 * pad, {1, 1, 1, 0});
    out.Draw(mask, pad, pad);
    return out;
}

Image Tinted(const Image& mask, const Color& color)
{
    Image out = mask;
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x) {
            Color& c = out.At(x, y);
            c = {color.r, color.g, color.b, c.a * color.a};
        }
    return out;
}
} // namespace

float TextWidth(const std::string& text, const TextStyle& style)
{
    // Renders the text in full just to read the final pen position, so the width leaves out
    // outline and effects.
    return RenderText(style.family, style.bold, style.size, text).advance;
}

float FitTextSize(const std::string& text, const TextStyle& style, float width)
{
    const float natural = TextWidth(text, style);
    return natural + 2 * style.outline <= width ? style.size : style.size * width / (natural + 2 * style.outline);
}

void DrawText(Image& image, const std::string& text, float x, float baseline, const TextStyle& style, Align align)
{
    const TextMask rendered = RenderText(style.family, style.bold, style.size, text);
    // Room for every effect, so that none is cut off at the mask's border: outline 2, glow 4 and
    // shadow 3 give 13 + 1 = 14.
    const int pad = static_cast<int>(std::ceil(style.outline + style.glow * 2 + style.shadow)) + 1;
    const Image mask = Padded(rendered.mask, pad);
    // Steps back over both margins so that the first pen position, not the picture's corner, falls
    // on x.
    float left = x - rendered.originX - pad;
    if (align == Align::Center)
        left -= rendered.advance * 0.5f;
    else if (align == Align::Right)
        left -= rendered.advance;
    const float top = baseline - rendered.baselineY - pad;
    // Draw takes whole pixels, so all layers share one rounded position and stay aligned.
    const int ix = static_cast<int>(std::lround(left)), iy = static_cast<int>(std::lround(top));

    const Image outer = style.outline > 0 ? Dilated(mask, style.outline) : mask;
    // The glow starts from a shape wider than the outline; otherwise the outline drawn later would
    // hide more of it.
    if (style.glow > 0)
        image.Draw(Blurred(Tinted(Dilated(mask, style.outline + style.glow * 0.4f), style.glowColor), style.glow), ix, iy);
    if (style.shadow > 0) {
        const int s = static_cast<int>(std::lround(style.shadow));
        // The shadow is made from the outlined shape, so an outline casts a shadow too.
        image.Draw(Blurred(Tinted(outer, {0.05f, 0.03f, 0.01f, 0.6f}), std::max(1.0f, style.shadow * 0.6f)), ix + s, iy + s);
    }
    if (style.outline > 0)
        image.Draw(Tinted(outer, style.outlineColor), ix, iy);
    Image body = Tinted(mask, style.fill);
    // A negative red in fillBottom switches the gradient off.
    if (style.fillBottom.r >= 0) {
        // The gradient runs from three quarters of the size above the baseline down to the
        // baseline: at size 40 it spans 30 rows, and the row 15 above the baseline is an even mix.
        // Rows beyond either end keep the end colour.
        const float y0 = rendered.baselineY + pad - style.size * 0.75f;
        const float y1 = rendered.baselineY + pad;
        for (int y = 0; y < body.Height(); ++y) {
            const Color c = Mix(style.fill, style.fillBottom, std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f));
            for (int px = 0; px < body.Width(); ++px)
                body.At(px, y) = {c.r, c.g, c.b, mask.At(px, y).a * c.a};
        }
    }
    image.Draw(body, ix, iy);
}
