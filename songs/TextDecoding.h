#pragma once
// Text of community song files: UTF-8 with or without a byte-order mark, or Latin-1 where the
// bytes are not valid UTF-8 (older song.ini files). Everything is handed on as UTF-8.
#include <string>
#include <string_view>

namespace songs {

// The bytes as UTF-8: a leading UTF-8 byte-order mark is dropped; bytes that are not valid
// UTF-8 are read as Latin-1 and re-encoded.
std::string DecodeText(std::string_view bytes);

bool IsValidUtf8(std::string_view bytes);

// The rich-text tags some charters put in names ("<color=#FF0000>Name</color>", "<b>") taken
// out for display. A '<' that does not open a tag (no '>' before the next '<') stays.
std::string StripRichTextTags(std::string_view text);

// Lower-case ASCII copy, for keys compared in any case.
std::string AsciiLower(std::string_view text);

// The text without leading and trailing spaces, tabs and line ends.
std::string_view Trim(std::string_view text);

} // namespace songs
