#pragma once
// The check of a page's texts from the glyph boxes CFont::RecordPrints gives: no text reaches
// outside the 800 by 600 page, and no two overlap (boxes that only touch do not, nor a text
// and its drop shadow).
#include "media/Font.h"

#include <vector>

void ExpectTextsApartOnThePage(const char* name, const std::vector<PrintedText>& printed);
