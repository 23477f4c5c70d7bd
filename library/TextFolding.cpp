/*
 * Rewrites UTF-8 text in two ways: folded, so that case and Latin accents do not matter when
 * sorting or searching, and reduced to characters of the Latin range for printing. Both run
 * ForEachCharacter, which decodes the text and hands over each valid character with its original
 * bytes, so malformed input is left out of both results. Neither depends on the locale.
 */
#include "library/TextFolding.h"

#include "media/Utf8.h"

#include <cstdint>

namespace library {

namespace {

// U+00C0 to U+017F (Latin-1 letters and Latin Extended-A) without their accents.
constexpr const char* kLatinBase[] = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I", "D", "N", "O", "O", "O",
    "O", "O", "x", "O", "U", "U", "U", "U", "Y", "Th", "ss", "a", "a", "a", "a", "a", "a", "ae", "c", "e",
    "e", "e", "e", "i", "i", "i", "i", "d", "n", "o", "o", "o", "o", "o", "/", "o", "u", "u", "u", "u", "y",
    "th", "y", "A", "a", "A", "a", "A", "a", "C", "c", "C", "c", "C", "c", "C", "c", "D", "d", "D", "d", "E",
    "e", "E", "e", "E", "e", "E", "e", "E", "e", "G", "g", "G", "g", "G", "g", "G", "g", "H", "h", "H", "h",
    "I", "i", "I", "i", "I", "i", "I", "i", "I", "i", "IJ", "ij", "J", "j", "K", "k", "k", "L", "l", "L",
    "l", "L", "l", "L", "l", "L", "l", "N", "n", "N", "n", "N", "n", "n", "N", "n", "O", "o", "O", "o", "O",
    "o", "OE", "oe", "R", "r", "R", "r", "R", "r", "S", "s", "S", "s", "S", "s", "S", "s", "T", "t", "T",
    "t", "T", "t", "U", "u", "U", "u", "U", "u", "U", "u", "U", "u", "U", "u", "W", "w", "Y", "y", "Y", "Z",
    "z", "Z", "z", "Z", "z", "s",
};
constexpr uint32_t kFirstFolded = 0xC0;
// Inclusive and taken from the table's size: 192 strings give 0xC0 + 192 - 1 = 0x17F. The strings
// are found by position, so one missing in the middle would shift all after it.
constexpr uint32_t kLastFolded = kFirstFolded + sizeof(kLatinBase) / sizeof(kLatinBase[0]) - 1;
// The loop has no step of its own: NextCodePoint moves i past what it read, and the bytes from
// start to i are the character.
template <typename OnCharacter>
void ForEachCharacter(std::string_view text, OnCharacter onCharacter)
{
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        const uint32_t codePoint = utf8::NextCodePoint(text, i);
        if (codePoint != utf8::kInvalid)
            onCharacter(codePoint, text.substr(start, i - start));
    }
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The capitals of the Greek and Cyrillic alphabets as their small letters; others unchanged.
uint32_t GreekOrCyrillicLower(uint32_t c)
{
    // 0x3A2 is an unassigned gap among the Greek capitals. Cyrillic 0x410 becomes 0x430.
    if ((c >= 0x391 && c <= 0x3A9 && c != 0x3A2) || (c >= 0x410 && c <= 0x42F))
        return c + 0x20;
    // These Cyrillic capitals lie further from their small letters: 0x401 becomes 0x451.
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    return c;
}

// Greek and Cyrillic letters take two bytes.
void AppendTwoByteUtf8(std::string& out, uint32_t c)
{
    // Holds for 0x80 to 0x7FF, which covers what GreekOrCyrillicLower changes: 0x430 gives the
    // bytes D0 B0.
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
}

} // namespace

// "Ærø" becomes "aero". The result can differ in length from the input, so places in one do not
// fit the other.
std::string FoldForSorting(std::string_view utf8)
{
    std::string folded;
    folded.reserve(utf8.size());
    ForEachCharacter(utf8, [&](uint32_t codePoint, std::string_view bytes) {
        if (codePoint < 0x80) {
            folded.push_back(AsciiLower(static_cast<char>(codePoint)));
        } else if (codePoint >= kFirstFolded && codePoint <= kLastFolded) {
            // An entry may have two letters, and its capitals are still to be lowered: "AE" adds
            // "ae".
            for (const char* c = kLatinBase[codePoint - kFirstFolded]; *c; ++c)
                folded.push_back(AsciiLower(*c));
        } else if (const uint32_t lower = GreekOrCyrillicLower(codePoint); lower != codePoint) {
            AppendTwoByteUtf8(folded, lower);
        } else {
            // Other scripts, and Greek or Cyrillic letters that are small already, keep their
            // bytes.
            folded.append(bytes);
        }
    });
    return folded;
}

std::string PrintableLatin(std::string_view utf8)
{
    std::string printable;
    printable.reserve(utf8.size());
    ForEachCharacter(utf8, [&](uint32_t codePoint, std::string_view bytes) {
        // Case and accents stay. Control characters, 0x7F to 0x9F among them, vanish without a
        // mark, while each character from 0x180 up leaves one "?".
        if ((codePoint >= 0x20 && codePoint < 0x7F) || (codePoint >= 0xA0 && codePoint < 0x180))
            printable.append(bytes);
        else if (codePoint >= 0x180)
            printable.push_back('?');
    });
    return printable;
}

} // namespace library
