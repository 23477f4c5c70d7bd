#include "app/Options.h"

const char* const kUsage = "usage: bardwyn [--windowed] [--play N] [--autoplay]\n"
                           "  --windowed   play in a window instead of full screen\n"
                           "  --play N     start song N of the free-play list at once (0 is the first)\n"
                           "  --autoplay   the game hits every note itself (a demo)\n";

std::optional<AppOptions> ParseOptions(const std::vector<std::string>& arguments, std::string& error)
{
    AppOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--windowed") {
            options.windowed = true;
        } else if (argument == "--autoplay") {
            options.autoplay = true;
        } else if (argument == "--play") {
            if (i + 1 >= arguments.size() || arguments[i + 1].empty() ||
                arguments[i + 1].find_first_not_of("0123456789") != std::string::npos ||
                arguments[i + 1].size() > 4) {
                error = "--play needs the number of a free-play song";
                return std::nullopt;
            }
            options.playLevel = std::stoi(arguments[++i]);
        } else {
            error = "unknown option: " + argument;
            return std::nullopt;
        }
    }
    return options;
}
