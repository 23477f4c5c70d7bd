// Level information text: every path field stays zero-terminated inside its 128 bytes.
#include "quest/LevelInfo.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// Parses the input under a fixed script name and checks each path field listed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const LevelInfo info = ParseLevelInfo("Scripts/fuzz.info", std::string_view(reinterpret_cast<const char*>(data), size));
    // strnlen stops at kPathSize, so it returns that value only when none of the field's bytes is
    // zero.
    for (const char* field : {info.shotsFile, info.wedgeMesh, info.wedgeAttack, info.mervinModel, info.unusedMervinText,
                              info.enemyModel, info.enemyAttack})
        if (strnlen(field, LevelInfo::kPathSize) == LevelInfo::kPathSize)
            __builtin_trap();
    return 0;
}
