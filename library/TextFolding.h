#pragma once
// Song texts made comparable and printable: accents of the Latin letters taken off (É to E,
// ß to ss), case folded for sorting and searching. The game's font draws ASCII only, so the
// browser shows the same Latin folding and a '?' for what has none.
#include <string>
#include <string_view>

namespace library {

// Lower-case ASCII for Latin letters with or without accents; other characters stay as they are
// (after every Latin letter in byte order). Invalid UTF-8 bytes are dropped.
std::string FoldForSorting(std::string_view utf8);
// For the ASCII font: accents taken off, case kept, '?' for each character with no Latin form.
std::string PrintableAscii(std::string_view utf8);

} // namespace library
