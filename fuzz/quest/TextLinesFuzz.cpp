// The line reader under the level lists, battle files and reminder text: every line it gives
// lies inside the text, holds no end of line, and the lines cover the text in order.
#include "quest/TextLines.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TextLines lines(text);
    const char* previousEnd = text.data();
    size_t count = 0;
    while (auto line = lines.Next()) {
        if (line->data() < previousEnd || line->data() + line->size() > text.data() + text.size())
            std::abort();
        if (line->find('\n') != std::string_view::npos)
            std::abort();
        previousEnd = line->data() + line->size();
        if (++count > size + 1) // every line but a last one consumes at least its end of line
            std::abort();
    }
    if (!lines.AtEnd())
        std::abort();
    return 0;
}
