#pragma once
// Reading UTF-8 one character at a time, for text drawn or folded character by character.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace utf8 {

constexpr uint32_t kInvalid = 0xFFFFFFFF;

// The code point starting at text[i], which must be inside text (i moves past it); kInvalid
// for a malformed sequence (i then moves past the bytes read).
inline uint32_t NextCodePoint(std::string_view text, size_t& i)
{
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80)
        return lead;
    const int extra = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : -1;
    if (extra < 0 || lead >= 0xF5)
        return kInvalid;
    uint32_t codePoint = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return kInvalid;
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return codePoint;
}

// The length of text less its last character (one byte where that is not a whole sequence;
// 0 for an empty text).
inline size_t WithoutLastCharacter(std::string_view text)
{
    if (text.empty())
        return 0;
    const size_t last = text.size() - 1;
    size_t start = last;
    while (start > 0 && last - start < 3 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    return (static_cast<unsigned char>(text[start]) & 0xC0) == 0xC0 ? start : last;
}

} // namespace utf8
