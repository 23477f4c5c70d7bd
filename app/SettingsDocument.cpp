/*
 * Holds the file as a list of lines in order, each with its raw text beside the section, key and
 * value read from it. Lookups use the parsed parts, while Text joins the raw ones, so every edit
 * must change both together. Parse fills the list; Set, SetAll and ReplaceSection edit it, with
 * Insert placing the new keys that Set and ReplaceSection bring.
 */
#include "app/SettingsDocument.h"

#include <algorithm>

namespace {

// The carriage return counts as a blank, so files with CRLF line ends give the same keys and
// values.
constexpr std::string_view kBlanks = " \t\r";

std::string_view Trim(std::string_view text)
{
    const size_t first = text.find_first_not_of(kBlanks);
    // Text of blanks alone must stop here, because substr throws when it starts at npos.
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Where a comment after a value starts: a '#' or ';' after a blank. The end when there is none.
size_t TrailingComment(std::string_view value)
{
    // Starts at 1, as the mark needs a blank before it: "a#b" is all value. For " 0.5  # low" the
    // result is 4, just after the 5, so the comment keeps both blanks. If only blanks come before
    // the mark, npos + 1 wraps to 0 and the value is empty.
    for (size_t i = 1; i < value.size(); ++i)
        if ((value[i] == '#' || value[i] == ';') && (value[i - 1] == ' ' || value[i - 1] == '\t'))
            return value.find_last_not_of(kBlanks, i - 1) + 1;
    return value.size();
}

std::string KeyLine(std::string_view key, std::string_view value, std::string_view comment = {})
{
    std::string line(key);
    line += " = ";
    line += value;
    line += comment;
    return line;
}

// A value is one line: a line break inside it would start a line of its own in the file.
std::string OneLine(std::string_view value)
{
    std::string line(Trim(value));
    std::replace_if(line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return line;
}

} // namespace

CSettingsDocument CSettingsDocument::Parse(std::string_view text)
{
    CSettingsDocument document;
    std::string section;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        // A line break at the very end leaves nothing to read, so it adds no empty line to the
        // list.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);

        Line line;
        // Drops the carriage returns at the line's end; Text then ends each line with a plain line
        // feed.
        line.text = std::string(raw.substr(0, raw.find_last_not_of('\r') + 1));
        const std::string_view content = Trim(raw);
        if (content.size() >= 2 && content.front() == '[' && content.back() == ']') {
            section = std::string(Trim(content.substr(1, content.size() - 2)));
            line.header = true;
        } else if (!content.empty() && content.front() != '#' && content.front() != ';') {
            // The first '=' splits the line, so a value may hold more of them. With nothing before
            // it, as in "= 5", the line stays without a key and is kept as text.
            const size_t equals = content.find('=');
            if (equals != std::string_view::npos && !Trim(content.substr(0, equals)).empty()) {
                std::string_view value = content.substr(equals + 1);
                const size_t comment = TrailingComment(value);
                line.comment = std::string(value.substr(comment));
                line.key = std::string(Trim(content.substr(0, equals)));
                line.value = std::string(Trim(value.substr(0, comment)));
            }
        }
        // Set after the header check, so a header belongs to the section it opens; EndOfSection
        // and SectionsStartingWith count on that.
        line.section = section;
        document.lines.push_back(std::move(line));
    }
    return document;
}

const std::string* CSettingsDocument::Find(std::string_view section, std::string_view key) const
{
    for (const Line& line : lines)
        if (!line.key.empty() && line.section == section && line.key == key)
            return &line.value;
    return nullptr;
}

std::vector<std::string> CSettingsDocument::FindAll(std::string_view section, std::string_view key) const
{
    std::vector<std::string> values;
    for (const Line& line : lines)
        if (!line.key.empty() && line.section == section && line.key == key)
            values.push_back(line.value);
    return values;
}

std::vector<std::pair<std::string, std::string>> CSettingsDocument::Entries(std::string_view section) const
{
    std::vector<std::pair<std::string, std::string>> entries;
    for (const Line& line : lines)
        if (!line.key.empty() && line.section == section)
            entries.emplace_back(line.key, line.value);
    return entries;
}

std::vector<std::string> CSettingsDocument::SectionsStartingWith(std::string_view prefix) const
{
    std::vector<std::string> names;
    // A section opened by two headers is named once, at its first place.
    for (const Line& line : lines)
        if (line.header && line.section.starts_with(prefix) &&
            std::find(names.begin(), names.end(), line.section) == names.end())
            names.push_back(line.section);
    return names;
}

// Comments and blank lines do not move the end, so a new key lands right after the last key and
// above the gap before the next section. For "[play]", "note_speed = 1", an empty line and
// "[library]", the end of "play" is 2.
size_t CSettingsDocument::EndOfSection(std::string_view section) const
{
    size_t end = std::string::npos;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (line.section == section && (line.header || !line.key.empty()))
            end = i + 1;
    }
    // The part before the first header has no header to find. Without keys it ends at the first
    // header, or at the end of the list when there is none, so the empty name never gives npos.
    if (end == std::string::npos && section.empty()) {
        const auto header = std::find_if(lines.begin(), lines.end(), [](const Line& line) { return line.header; });
        end = static_cast<size_t>(header - lines.begin());
    }
    return end;
}

// Adds a line without looking for the same key, and expects a value already made one line, as Set
// and ReplaceSection do with OneLine.
void CSettingsDocument::Insert(std::string_view section, std::string_view key, std::string_view value)
{
    Line line{KeyLine(key, value), std::string(section), std::string(key), std::string(value), {}};
    size_t at = EndOfSection(section);
    if (at == std::string::npos) {
        // Sets the new section off with one empty line, unless the text is empty or already ends
        // in a blank one.
        if (!lines.empty() && !Trim(lines.back().text).empty())
            lines.push_back(Line{"", lines.back().section, "", "", {}, false});
        Line header{"[" + std::string(section) + "]", std::string(section), "", "", {}, true};
        lines.push_back(std::move(header));
        at = lines.size();
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

void CSettingsDocument::Set(std::string_view section, std::string_view key, std::string_view rawValue)
{
    const std::string value = OneLine(rawValue);
    bool found = false;
    for (auto it = lines.begin(); it != lines.end();) {
        if (it->key.empty() || it->section != section || it->key != key) {
            ++it;
        } else if (found) {
            it = lines.erase(it);
        } else {
            found = true;
            it->value = std::string(value);
            // The new text takes over the old line's comment, so a note after the value survives
            // the change.
            it->text = KeyLine(key, value, it->comment);
            ++it;
        }
    }
    if (!found)
        Insert(section, key, value);
}

void CSettingsDocument::SetAll(std::string_view section, std::string_view key, const std::vector<std::string>& values)
{
    // Handled apart because values.front() below needs at least one value.
    if (values.empty()) {
        std::erase_if(lines, [&](const Line& line) { return line.section == section && line.key == key && !key.empty(); });
        return;
    }
    // Set first brings the key down to a single line holding the first value. The rest go in below
    // it one by one: with that line at index 3, the second value goes to 4 and the third to 5.
    Set(section, key, values.front());
    size_t after = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].section == section && lines[i].key == key)
            after = i + 1;
    for (size_t i = 1; i < values.size(); ++i, ++after) {
        const std::string value = OneLine(values[i]);
        Line line{KeyLine(key, value), std::string(section), std::string(key), value, {}};
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(after), std::move(line));
    }
}

void CSettingsDocument::ReplaceSection(std::string_view section,
                                       const std::vector<std::pair<std::string, std::string>>& entries)
{
    // Headers have no key and so stay, which lets Insert find the section again even when all its
    // keys are gone. Each entry goes in after the one before, keeping the given order.
    std::erase_if(lines, [&](const Line& line) { return line.section == section && !line.key.empty(); });
    for (const auto& [key, value] : entries)
        Insert(section, key, OneLine(value));
}

std::string CSettingsDocument::Text() const
{
    std::string text;
    for (const Line& line : lines) {
        text += line.text;
        text += '\n';
    }
    return text;
}
