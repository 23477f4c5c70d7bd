#pragma once
// The game's one bitmap font: 96 display lists, one per character 32 to 127, each drawing
// the character's bitmap at the raster position and moving the raster position on by the
// character's advance. Whoever needs another look rebuilds it; all text drawn afterwards
// uses the new face. Main thread, GL context current.
#include <string>
#include <string_view>

#include <GL/gl.h>

class CFont {
public:
    static constexpr int kFirstCharacter = 32;
    static constexpr int kCharacterCount = 96;

    // Created on first use, with no lists yet.
    static CFont& Instance();
    // Frees the lists and the instance (at shutdown, while the context is current); the next
    // Instance() starts a new font.
    static void DeleteInstance();

    // Builds the font from the installed face that best matches the name, in bold, with a
    // character height of height pixels of the 800 by 600 layout (rasterised at that height
    // times LayoutScale(), so text stays sharp in a larger window); width 0 lets the face
    // choose. Replaces (and frees) the previous lists.
    void Create(const char* face, int height, int width);
    // Builds the current font again when the layout's scale changed since it was built.
    void FollowLayoutScale();
    // Draws text with its first character's origin (left end of the baseline) at (x, y) of the
    // current projection, in the current colour. Characters outside 32..127 are skipped.
    void Print(std::string_view text, float x, float y) const;

    GLuint ListBase() const { return listBase; }

private:
    CFont() = default;
    ~CFont();
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    void FreeLists();
    int ScaledPixels(int layoutPixels) const;

    GLuint listBase = 0;
    std::string lastFace;
    int lastHeight = 0;
    int lastWidth = 0;
    float createdScale = 1.0f;
};
