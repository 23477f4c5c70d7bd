#pragma once
// A generator writes one family of files of the asset pack. Each registers itself with a
// static AssetGenerator object in its own .cpp, so families can be added without touching
// the driver; they run in name order, so the output does not depend on link order.
#include <filesystem>

struct AssetContext {
    std::filesystem::path dataDir;   // where the game's Assets/ and Scripts/ trees go
    std::filesystem::path sourceDir; // data-src/ of the repository (scores, text sources)
};

using GeneratorFunction = void (*)(const AssetContext&);

struct AssetGenerator {
    AssetGenerator(const char* name, GeneratorFunction run);
};
