/*
 * Turns the bytes of song.ini into one map of lower-case keys and trimmed values, and answers
 * lookups from it. Parse decodes the whole text once, then walks it line by line and keeps pairs
 * only while inside the song section. The lookups lower-case the asked key in the same way before
 * searching, so both sides have to go on using AsciiLower.
 */
#include "songs/SongIni.h"

#include "songs/TextDecoding.h"

#include <charconv>

namespace songs {

SongIni SongIni::Parse(std::string_view bytes)
{
    SongIni ini;
    // Checked before decoding, which can double the size of Latin-1 text. One byte too many gives
    // no values at all, not a shortened set.
    if (bytes.size() > kMaxSongIniBytes)
        return ini;
    const std::string text = DecodeText(bytes);
    bool inSong = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line = Trim(std::string_view(text).substr(start, end - start));
        // Moved on before the skips below, so that a skipped line cannot be read again. After the
        // last line start is past the size, which ends the loop.
        start = end + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            // A header without a closing bracket ends the song section too, as does one with
            // another name. Sections of the same name add up.
            inSong = close != std::string_view::npos && AsciiLower(Trim(line.substr(1, close - 1))) == "song";
            continue;
        }
        const size_t equals = line.find('=');
        if (!inSong || equals == std::string_view::npos)
            continue;
        const std::string key = AsciiLower(Trim(line.substr(0, equals)));
        // The line was split at its first '=', so "name = a=b" keeps "a=b". A key given twice
        // keeps the later value.
        if (!key.empty())
            ini.values[key] = std::string(Trim(line.substr(equals + 1)));
    }
    return ini;
}

bool SongIni::Has(std::string_view key) const { return values.find(AsciiLower(key)) != values.end(); }

std::string SongIni::Text(std::string_view key, std::string_view fallback) const
{
    const auto found = values.find(AsciiLower(key));
    return found == values.end() ? std::string(fallback) : found->second;
}

std::string SongIni::DisplayText(std::string_view key, std::string_view fallback) const
{
    return std::string(Trim(StripRichTextTags(Text(key, fallback))));
}

std::optional<long long> SongIni::Number(std::string_view key) const
{
    const auto found = values.find(AsciiLower(key));
    if (found == values.end())
        return std::nullopt;
    const std::string& text = found->second;
    long long value = 0;
    const char* first = text.data();
    // from_chars takes a minus sign but no plus, so a plus is stepped over here. For an empty
    // value this reads the string's terminating null.
    if (*first == '+')
        ++first;
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit: "12.7" gives 12. Text without
    // leading digits, or a number too large for long long, gives nothing.
    if (error != std::errc() || end == first)
        return std::nullopt;
    return value;
}

std::optional<bool> SongIni::Flag(std::string_view key) const
{
    const std::string value = AsciiLower(Text(key));
    if (value == "true" || value == "1")
        return true;
    if (value == "false" || value == "0")
        return false;
    return std::nullopt;
}

} // namespace songs
