#pragma once
// song.ini: the metadata of a song folder. Only the [song] section (any case) is read; keys
// are compared in any case; ';' and '#' start comment lines. Values are UTF-8 (a Latin-1 file
// is re-encoded). The file is bounded: anything past kMaxSongIniBytes is refused.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace songs {

constexpr size_t kMaxSongIniBytes = 1u << 20;

class SongIni {
public:
    // The key-value pairs of the [song] section of the file's bytes. A file without one has
    // no values (every lookup gives its fallback).
    static SongIni Parse(std::string_view bytes);

    bool Has(std::string_view key) const;
    // The value as written (trimmed), or fallback.
    std::string Text(std::string_view key, std::string_view fallback = {}) const;
    // The value with rich-text tags removed, for display.
    std::string DisplayText(std::string_view key, std::string_view fallback = {}) const;
    // A whole number (a decimal point and what follows are ignored); nothing when absent or
    // not a number.
    std::optional<long long> Number(std::string_view key) const;
    // "true"/"1" or "false"/"0" in any case; nothing otherwise.
    std::optional<bool> Flag(std::string_view key) const;

    size_t Size() const { return values.size(); }

private:
    std::map<std::string, std::string, std::less<>> values; // lower-case keys
};

} // namespace songs
