/*
 * Brings text of either encoding to UTF-8 and offers the small string helpers used on it
 * afterwards. DecodeText drops the byte-order mark, lets IsValidUtf8 check the rest sequence by
 * sequence, and re-encodes it only if that fails. The helpers work on single ASCII bytes, which do
 * not occur inside a multi-byte UTF-8 sequence, so they cannot split a character.
 */
#include "songs/TextDecoding.h"

#include <cctype>

namespace songs {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Length of the UTF-8 sequence starting at bytes[i], or 0 when it is not a valid one.
size_t Utf8SequenceLength(std::string_view bytes, size_t i)
{
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    size_t length;
    unsigned int minimum;
    unsigned int code;
    if (lead < 0x80)
        return 1;
    // The high bits of the lead byte give the length, its low bits start the code, and minimum is
    // the smallest code that needs that length.
    if ((lead & 0xE0) == 0xC0) {
        length = 2, minimum = 0x80, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused here, before the loop reads past the
    // view.
    if (bytes.size() - i < length)
        return 0;
    // Each following byte adds six bits: E2 82 AC starts with 2, becomes 0x82 and ends as 0x20AC,
    // the euro sign.
    for (size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

bool IsValidUtf8(std::string_view bytes)
{
    for (size_t i = 0; i < bytes.size();) {
        const size_t length = Utf8SequenceLength(bytes, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::string DecodeText(std::string_view bytes)
{
    if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom)
        bytes.remove_prefix(kUtf8Bom.size());
    // Decided for the text as a whole: one invalid byte makes every byte be read as Latin-1,
    // including those that formed valid sequences.
    if (IsValidUtf8(bytes))
        return std::string(bytes);
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            // Latin-1 bytes equal their code points, so two UTF-8 bytes are enough: E9 becomes C3
            // A9.
            text += static_cast<char>(0xC0 | byte >> 6);
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

std::string StripRichTextTags(std::string_view text)
{
    std::string plain;
    plain.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i + 1);
            const size_t reopen = text.find('<', i + 1);
            // An empty "<>" stays as text. In "a<b<i>c" the first '<' meets another before any
            // '>', so it is kept and only "<i>" goes, leaving "a<bc".
            if (close != std::string_view::npos && close > i + 1 && (reopen == std::string_view::npos || close < reopen)) {
                i = close + 1;
                continue;
            }
        }
        plain += text[i++];
    }
    return plain;
}

std::string AsciiLower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// The result is a view into the caller's text, so it must be copied if it is to outlive that text.
std::string_view Trim(std::string_view text)
{
    constexpr std::string_view kSpace = " \t\r\n";
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

} // namespace songs
