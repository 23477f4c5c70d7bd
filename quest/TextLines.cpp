/*
 * Walks a text by position, handing out views into it rather than copies.
 */
#include "quest/TextLines.h"

#include <algorithm>

std::optional<std::string_view> TextLines::Next()
{
    if (AtEnd())
        return std::nullopt;
    // Without a further '\n', find's npos is cut to the text's size.
    const size_t end = std::min(text.find('\n', position), text.size());
    std::string_view line = text.substr(position, end - position);
    position = end < text.size() ? end + 1 : end;
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}
