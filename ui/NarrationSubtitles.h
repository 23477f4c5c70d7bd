#pragma once
// The subtitles of a narration: the table the asset pack keeps beside each narration sound,
// one line of text a line, "START END words", the times in seconds from the sound's start
// ('#' begins a comment). A line is shown from its start until its end.
#include <string>
#include <string_view>
#include <vector>

struct SubtitleLine {
    double start = 0;
    double end = 0;
    std::string text;
};

namespace subtitles {

constexpr size_t kMaxFileBytes = 64 * 1024;
constexpr size_t kMaxLines = 256;
constexpr size_t kMaxTextLength = 240;  // longer words are cut here
constexpr double kLongestNarration = 3600.0; // seconds; times past this are not believed

// The lines of a table's text, in its order. A line that is not two times (0 <= start < end
// <= kLongestNarration) and some words is skipped; past kMaxLines lines the rest is ignored.
std::vector<SubtitleLine> Parse(std::string_view text);

// The table of the file; none when it is missing, unreadable or larger than kMaxFileBytes.
std::vector<SubtitleLine> Load(std::string_view path);

// The line shown at seconds into the narration, or null.
const SubtitleLine* LineAt(const std::vector<SubtitleLine>& lines, double seconds);

} // namespace subtitles
