/*
 * Turns the timed lines of a narration into the subtitle text, one row each, and derives that
 * text's path from the sound's.
 */
#include "story/SubtitleTable.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace story {
namespace {

constexpr double kLinger = 0.5; // seconds a line stays after its last word

} // namespace

std::filesystem::path SubtitlePath(const std::filesystem::path& soundPath)
{
    return std::filesystem::path(soundPath).replace_extension(".subtitles");
}

std::string BuildSubtitleTable(const NarrationTiming& timing)
{
    std::string table = "# start and end in seconds from the narration's first sample, then the words shown\n";
    for (size_t i = 0; i < timing.lines.size(); ++i) {
        const SpokenLine& line = timing.lines[i];
        // Bytes above 127 are caught whether char is signed (negative, below 32) or unsigned
        // (above 126).
        if (std::any_of(line.text.begin(), line.text.end(), [](char c) { return c < 32 || c > 126; }))
            throw std::runtime_error("a narration line holds a character the subtitles cannot show: " + line.text);
        double end = line.end + kLinger;
        // Ending at 4.0 with the next line at 4.3, a line stays until 4.3, not 4.5; the last keeps
        // its full linger.
        if (i + 1 < timing.lines.size())
            end = std::min(end, timing.lines[i + 1].start);
        char times[64];
        std::snprintf(times, sizeof times, "%.3f %.3f ", line.start, end);
        table += times + line.text + "\n";
    }
    return table;
}

} // namespace story
