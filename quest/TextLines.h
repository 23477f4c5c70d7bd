#pragma once
// The lines of a text file already read into memory, one at a time, without their end of
// line ("\n" or "\r\n"). The text must outlive the reader.
#include <optional>
#include <string_view>

class TextLines {
public:
    explicit TextLines(std::string_view text) : text(text) {}

    // The next line, or nothing once the text is used up. A last line without an end of
    // line still counts.
    std::optional<std::string_view> Next();
    bool AtEnd() const { return position >= text.size(); }

private:
    std::string_view text;
    size_t position = 0;
};
