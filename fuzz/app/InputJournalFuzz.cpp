// The input journal reader on arbitrary text: it either refuses it with a reason or gives
// entries at frames from 0 on, the last of which LastFrame names.
#include "app/InputJournal.h"

#include <algorithm>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    const std::optional<CInputJournal> journal =
        CInputJournal::Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!journal) {
        if (error.empty())
            std::abort();
        return 0;
    }
    int64_t last = -1;
    for (const CInputJournal::Entry& entry : journal->Entries()) {
        if (entry.frame < 0)
            std::abort();
        last = std::max(last, entry.frame);
    }
    if (journal->LastFrame() != last)
        std::abort();
    return 0;
}
