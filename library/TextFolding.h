#pragma once
// Song texts made comparable and printable: accents of the Latin letters taken off (É to E,
// ß to ss), case folded for sorting and searching; for display, the characters the game's
// Latin font draws kept and '?' for the others.
#include <string>
#include <string_view>

namespace library {

// Lower-case ASCII for Latin letters with or without accents; other characters stay as they are
// (after every Latin letter in byte order). Invalid UTF-8 bytes are dropped.
std::string FoldForSorting(std::string_view utf8);
// For the font's Latin characters (CFont's FontCharacters::Latin): ASCII, Latin-1 and Latin
// Extended-A kept as they are (UTF-8), '?' for each other character; control characters and
// invalid bytes dropped.
std::string PrintableLatin(std::string_view utf8);

} // namespace library
