#pragma once
// The tips of the loading page: three pages of text, one chosen at random for each load. The
// spell tip names the guitar's tilts, or the keys Q W E R when no guitar is connected; the
// free-play tip is left out in the quest. Each page is printed as a block centred on the
// parchment, its lines starting at one margin, the texts after keys at a second one.
#include <vector>

struct TipLine {
    float y; // baseline on the 800 by 600 grid
    const char* key; // a column before the text ("Q:"), or empty
    const char* text;
};

inline constexpr int kLoadingTipPages = 3;

// The lines of tip page (0..2; none for other numbers).
std::vector<TipLine> LoadingTipLines(int page, bool guitarConnected, bool freePlay);
