#pragma once
// The text of settings.ini as lines: "key = value" pairs under optional "[section]" headers,
// with '#' or ';' comments (on lines of their own, or after a value and a blank) and blank lines. Changing a value rewrites only its own line, so
// the player's comments, the order and every key this version does not know survive a save.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CSettingsDocument {
public:
    // Any text parses: a line that is neither a comment, a header nor "key = value" is kept
    // as it stands and otherwise ignored. Keys are matched exactly; the value is trimmed.
    static CSettingsDocument Parse(std::string_view text);

    // The first value of key in section ("" is the part before the first header).
    const std::string* Find(std::string_view section, std::string_view key) const;
    // Every value of a key that may repeat (library folders), in file order.
    std::vector<std::string> FindAll(std::string_view section, std::string_view key) const;
    // Every "key = value" of a section, in file order.
    std::vector<std::pair<std::string, std::string>> Entries(std::string_view section) const;
    // The names of the sections whose names start with prefix, in file order.
    std::vector<std::string> SectionsStartingWith(std::string_view prefix) const;

    // Replaces the first value of key (later repeats of it go); a new key is added at the end
    // of its section, a new section at the end of the text.
    void Set(std::string_view section, std::string_view key, std::string_view value);
    // Replaces every value of a repeating key with values (none removes the key).
    void SetAll(std::string_view section, std::string_view key, const std::vector<std::string>& values);
    // Makes a section hold exactly these entries; the comments inside it are kept.
    void ReplaceSection(std::string_view section, const std::vector<std::pair<std::string, std::string>>& entries);

    std::string Text() const;

private:
    struct Line {
        std::string text;    // the line as written (kept for comments and lines not understood)
        std::string section; // the section the line belongs to
        std::string key;     // empty unless the line is "key = value"
        std::string value;
        std::string comment; // a "# ..." after the value, with the blanks before it
        bool header = false;
    };
    std::vector<Line> lines;

    // Index just past the last line of section, or npos when the section has no header yet.
    size_t EndOfSection(std::string_view section) const;
    void Insert(std::string_view section, std::string_view key, std::string_view value);
};
