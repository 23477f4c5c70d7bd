// The replay reader on arbitrary text: it either refuses it with a reason or gives a replay
// whose inputs run forward in song time and which, written again, reads back the same.
#include "app/Replay.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<Replay> replay = ParseReplay(text, error);
    if (!replay) {
        if (error.empty())
            std::abort();
        return 0;
    }
    for (size_t i = 1; i < replay->inputs.size(); ++i)
        if (replay->inputs[i].songTime < replay->inputs[i - 1].songTime)
            std::abort();
    const std::optional<Replay> again = ParseReplay(FormatReplay(*replay), error);
    if (!again || again->inputs.size() != replay->inputs.size() || again->chart != replay->chart ||
        again->folder != replay->folder)
        std::abort();
    return 0;
}
