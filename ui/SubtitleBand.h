#pragma once
// Narration subtitles over a cutscene picture: the words in the text face, wrapped to the
// page and centred at its foot, on a soft dark band that keeps them readable over the
// palest and the busiest picture alike. In the 800 by 600 layout.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace subtitle_band {

constexpr int kFontHeight = 24;
constexpr float kMaxTextWidth = 720.0f;   // 40 px from each side of the page
constexpr float kLineSpacing = 28.0f;
constexpr float kLastBaseline = 574.0f;

using TextWidth = std::function<float(std::string_view)>;

// The words of text in lines no wider than maxWidth as width measures them; a word wider than
// a whole line is broken where it reaches the edge.
std::vector<std::string> Wrap(std::string_view text, float maxWidth, const TextWidth& width);

// As Wrap, in as many lines, but with the lines as even as they can be made (no last line of
// one word under a full one). The width of words joined by a space must be the sum of theirs
// and the space's, as it is for the game's font.
std::vector<std::string> WrapEvenly(std::string_view text, float maxWidth, const TextWidth& width);

// Makes the subtitles' face the font (the one font all text is drawn in).
void UseFont();

// The band and text, over whatever is drawn; leaves blending on and texturing off.
void Draw(std::string_view text);

} // namespace subtitle_band
