/*
 * Turns a narration's subtitle table into timed lines and finds the one to show at a given moment.
 * Load reads the file and passes its text to Parse, which drops a malformed line without giving up
 * the rest; LineAt then searches the result.
 */
#include "ui/NarrationSubtitles.h"

#include "platform/FileSystem.h"
#include "quest/TextLines.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace subtitles {
namespace {

constexpr std::string_view kBlanks = " \t";

// The number at the front of text, and text moved past it and the blanks after it.
bool TakeSeconds(std::string_view& text, double& seconds)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // from_chars also accepts "inf" and "nan", which the range checks in Parse should not have to
    // meet.
    if (error != std::errc() || !std::isfinite(seconds))
        return false;
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    const size_t words = text.find_first_not_of(kBlanks);
    // "1.5s" is refused here, while "2.5 4 Hello" gives 2.5 and leaves "4 Hello".
    if (words == 0)
        return false; // a number runs straight into what follows it
    text.remove_prefix(words == std::string_view::npos ? text.size() : words);
    return true;
}

} // namespace

std::vector<SubtitleLine> Parse(std::string_view text)
{
    std::vector<SubtitleLine> lines;
    TextLines source(text);
    // Only kept lines count toward the limit, not comments or skipped ones.
    while (lines.size() < kMaxLines) {
        const auto next = source.Next();
        if (!next)
            break;
        std::string_view rest = *next;
        // On a line of blanks the search gives npos; min turns that into the whole length.
        rest.remove_prefix(std::min(rest.find_first_not_of(kBlanks), rest.size()));
        if (rest.empty() || rest.front() == '#')
            continue;
        SubtitleLine line;
        if (!TakeSeconds(rest, line.start) || !TakeSeconds(rest, line.end))
            continue;
        const size_t last = rest.find_last_not_of(kBlanks);
        rest = last == std::string_view::npos ? std::string_view() : rest.substr(0, last + 1);
        if (rest.empty() || line.start < 0 || line.end <= line.start || line.end > kLongestNarration)
            continue;
        line.text = rest.substr(0, kMaxTextLength);
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<SubtitleLine> Load(std::string_view path)
{
    std::vector<unsigned char> bytes;
    if (!platform::ReadWholeFile(path, bytes, kMaxFileBytes))
        return {};
    return Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

const SubtitleLine* LineAt(const std::vector<SubtitleLine>& lines, double seconds)
{
    for (const SubtitleLine& line : lines)
        if (line.start <= seconds && seconds < line.end)
            return &line;
    return nullptr;
}

} // namespace subtitles
