#include "app/Options.h"

const char* const kUsage = "usage: bardwyn [--windowed]\n"
                           "  --windowed   play in a window instead of full screen\n";

std::optional<AppOptions> ParseOptions(const std::vector<std::string>& arguments, std::string& error)
{
    AppOptions options;
    for (const std::string& argument : arguments) {
        if (argument == "--windowed") {
            options.windowed = true;
        } else {
            error = "unknown option: " + argument;
            return std::nullopt;
        }
    }
    return options;
}
