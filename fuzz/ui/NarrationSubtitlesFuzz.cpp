// The subtitle table's reader on any bytes: it gives at most its number of lines, each with
// times in order within the bound and words of bounded length without an end of line, and
// the line shown at any time is one of them.
#include "ui/NarrationSubtitles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<SubtitleLine> lines = subtitles::Parse(text);
    if (lines.size() > subtitles::kMaxLines)
        std::abort();
    for (const SubtitleLine& line : lines) {
        if (!(line.start >= 0 && line.start < line.end && line.end <= subtitles::kLongestNarration))
            std::abort();
        if (line.text.empty() || line.text.size() > subtitles::kMaxTextLength || line.text.find('\n') != std::string::npos)
            std::abort();
        const SubtitleLine* shown = subtitles::LineAt(lines, line.start);
        if (!shown || shown < lines.data() || shown >= lines.data() + lines.size())
            std::abort();
    }
    return 0;
}
