// assetgen DATA_DIR SOURCE_DIR: writes the default asset pack.
#include "Generator.h"

#include <cstdio>
#include <exception>
#include <map>
#include <string>

namespace {
// Runs the registered generators in name order and stops with exit code 1 at the first exception.
// Static AssetGenerator objects fill this map before main starts, so it is a function-local static
// that exists whichever of them is constructed first.
std::map<std::string, GeneratorFunction>& Registry()
{
    static std::map<std::string, GeneratorFunction> generators;
    return generators;
}
} // namespace

// A repeated name replaces the earlier function.
AssetGenerator::AssetGenerator(const char* name, GeneratorFunction run) { Registry()[name] = run; }

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: assetgen DATA_DIR SOURCE_DIR\n");
        return 2;
    }
    AssetContext context{argv[1], argv[2]};
    for (const auto& [name, run] : Registry()) {
        try {
            run(context);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "assetgen: %s failed: %s\n", name.c_str(), error.what());
            return 1;
        }
    }
    return 0;
}
