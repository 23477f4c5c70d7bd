// The high-score file reader on arbitrary bytes: whatever the file holds, it reads at most five
// records, keeps every initials field within its 128 bytes and saves exactly 660 bytes again.
// The same bytes as the accuracy file beside it give accuracies of 0 to 100 or none.
// Whole records are 132 bytes: run it with -max_len=700 -len_control=0 to reach them soon.
#include "rhythm/HighScores.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/bardwyn-fuzz-" + std::to_string(getpid()) + ".hss";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    static const std::string accuracyPath = path.substr(0, path.size() - 3) + "acc";
    if (std::FILE* accuracies = std::fopen(accuracyPath.c_str(), "wb")) {
        std::fwrite(data, 1, size, accuracies);
        std::fclose(accuracies);
    }

    CHighScores table;
    table.Load(path.c_str());
    for (int i = 0; i < CHighScores::kEntryCount; ++i)
        if (table.Entry(i).initials.size() > 127 || table.Entry(i).accuracy > 100.0f ||
            (table.Entry(i).accuracy < 0.0f && table.Entry(i).accuracy != -1.0f))
            std::abort();
    table.Save(path.c_str());
    file = std::fopen(path.c_str(), "rb");
    std::fseek(file, 0, SEEK_END);
    const long saved = std::ftell(file);
    std::fclose(file);
    std::remove(path.c_str());
    std::remove(accuracyPath.c_str());
    if (saved != static_cast<long>(CHighScores::kFileBytes))
        std::abort();
    return 0;
}
