/*
 * Turns a font request into one-bit glyph bitmaps. Match asks fontconfig for a file, a face index
 * and whether to embolden; RasterizeGlyphs then loads and renders each character with FreeType,
 * and ToGlyphBitmap copies the result into the layout for glBitmap. One mutex covers the matching,
 * the rendering and the background reading started by PrepareFontMatching, so a request made
 * during that reading waits for it. PrepareFontMatching is optional, since Match calls FcInit
 * itself. When fontconfig gives no file, a fixed list of fonts is tried and the user is told.
 */
#include "platform/FontRasterizer.h"

#include "platform/MessageBox.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <future>
#include <memory>
#include <mutex>
#include <set>

namespace platform {
namespace {

// The index selects a face inside a file that holds several. The defaults suit a fallback font:
// first face, no synthetic bold.
struct MatchedFont {
    std::string file;
    int index = 0;
    bool embolden = false;
};

std::mutex g_fontMutex; // fontconfig's and FreeType's library objects are not thread-safe
// Must stay defined after g_fontMutex: statics are destroyed in reverse order, and the task waited
// for here locks that mutex.
std::future<void> g_configReading; // destroyed (waited for) before the mutex

// Tried in order when fontconfig knows no font at all (a broken or empty font configuration):
// the common free faces at the places Debian installs them.
constexpr const char* kFallbackFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf",
};

std::string FirstFallbackFont()
{
    // Opening the file proves that it is readable, not just present.
    for (const char* path : kFallbackFonts)
        if (std::FILE* file = std::fopen(path, "rb")) {
            std::fclose(file);
            return path;
        }
    return {};
}

// Said once a face, since every font change asks again.
void TellFallback(const std::string& family, const std::string& fallback)
{
    // Needs no lock of its own, because both callers of Match hold g_fontMutex.
    static std::set<std::string> told;
    if (!told.insert(family).second)
        return;
    ShowMessageBox(fallback.empty()
                       ? "No font was found for \"" + family + "\", and no fallback font either: text cannot be shown."
                       : "No font was found for \"" + family + "\"; text is drawn with " + fallback + " instead.",
                   "Fonts", MessageIcon::Warning);
}

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

MatchedFont Match(const FontRequest& request)
{
    MatchedFont font;
    if (!FcInit()) {
        font.file = FirstFallbackFont();
        TellFallback(request.family, font.file);
        return font;
    }
    PatternPtr pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(request.family.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, request.pixelHeight);
    // The order matters: the configuration's rules, such as family aliases, are applied first,
    // then the defaults fill what is still unset. FcFontMatch expects both to have been done.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
        font.file = FirstFallbackFont();
        TellFallback(request.family, font.file);
        return font;
    }
    // The string belongs to match, so it is copied before match is destroyed on return.
    font.file = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &font.index);
    // The getters leave their output alone when the property is absent, so index 0 and no
    // emboldening remain.
    FcBool embolden = FcFalse;
    FcPatternGetBool(match.get(), FC_EMBOLDEN, 0, &embolden);
    font.embolden = embolden;
    return font;
}

FT_Library Library()
{
    // Created at the first use and kept. A failed start is remembered as null and not tried again.
    static FT_Library library = [] {
        FT_Library created = nullptr;
        return FT_Init_FreeType(&created) == 0 ? created : nullptr;
    }();
    return library;
}

struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FacePtr = std::unique_ptr<FT_FaceRec_, FaceDeleter>;

// FreeType's mono bitmap is top-down with its own pitch; glBitmap wants bottom-up rows of
// (width + 7) / 8 bytes.
GlyphBitmap ToGlyphBitmap(const FT_GlyphSlot slot)
{
    const FT_Bitmap& bitmap = slot->bitmap;
    GlyphBitmap glyph;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    // FreeType measures from the origin to the bitmap's left edge and top row; the origin measured
    // from the lower-left corner is wanted. With 12 rows and bitmap_top 9, the baseline lies 12 -
    // 9 = 3 rows up.
    glyph.originX = static_cast<float>(-slot->bitmap_left);
    glyph.originY = static_cast<float>(glyph.height - slot->bitmap_top);
    // The advance is in 1/64 pixel: 640 gives 10 pixels.
    glyph.advance = std::round(static_cast<float>(slot->advance.x) / 64.0f);
    const size_t rowBytes = static_cast<size_t>(glyph.width + 7) / 8;
    glyph.bits.resize(rowBytes * static_cast<size_t>(glyph.height));
    for (int row = 0; row < glyph.height; ++row) {
        // Rows are found by pitch, which may include padding, but only rowBytes of each are
        // copied. A glyph 10 pixels wide and 3 rows high has 2 bytes a row, so its top row goes to
        // offset 4.
        const unsigned char* from = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        std::copy(from, from + rowBytes, glyph.bits.begin() + static_cast<ptrdiff_t>((glyph.height - 1 - row) * rowBytes));
    }
    return glyph;
}

} // namespace

void PrepareFontMatching()
{
    static std::once_flag started;
    std::call_once(started, [] {
        // The async policy forces a thread; the default policy could put the reading off until
        // somebody waits for the future.
        g_configReading = std::async(std::launch::async, [] {
            std::lock_guard lock(g_fontMutex);
            FcInit();
        });
    });
}

std::string MatchFontFile(const FontRequest& request)
{
    std::lock_guard lock(g_fontMutex);
    return Match(request).file;
}

std::vector<GlyphBitmap> RasterizeGlyphs(const FontRequest& request, int first, int count)
{
    std::lock_guard lock(g_fontMutex);
    const MatchedFont font = Match(request);
    FT_Face rawFace = nullptr;
    if (font.file.empty() || !Library() || FT_New_Face(Library(), font.file.c_str(), font.index, &rawFace) != 0)
        return {};
    FacePtr face(rawFace);
    // FreeType takes a width of 0 as equal to the height. The height is kept at 1 or more so that
    // the two are never both 0.
    FT_Set_Pixel_Sizes(face.get(), static_cast<FT_UInt>(std::max(0, request.pixelWidth)),
                       static_cast<FT_UInt>(std::max(1, request.pixelHeight)));

    std::vector<GlyphBitmap> glyphs;
    glyphs.reserve(static_cast<size_t>(std::max(0, count)));
    for (int c = first; c < first + count; ++c) {
        // A font's embedded bitmaps are passed over when emboldening, so that there is an outline
        // to thicken.
        const FT_Int32 load = FT_LOAD_TARGET_MONO | (font.embolden ? FT_LOAD_NO_BITMAP : 0);
        if (FT_Load_Char(face.get(), static_cast<FT_ULong>(c), load) != 0) {
            // An empty glyph holds the place of a character that failed, so entry i stays
            // character first + i.
            glyphs.emplace_back();
            continue;
        }
        // Has to come before rendering, since it changes the outline that is rendered.
        if (font.embolden)
            FT_GlyphSlot_Embolden(face->glyph);
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) {
            glyphs.emplace_back();
            continue;
        }
        // The face has one glyph slot, which the next load overwrites, so the bits are copied out
        // now.
        glyphs.push_back(ToGlyphBitmap(face->glyph));
    }
    return glyphs;
}

} // namespace platform
