#include "app/Options.h"

#include <algorithm>
#include <iterator>

const char* const kUsage = "usage: bardwyn [--windowed] [--play N] [--song DIR [--difficulty D]] [--autoplay]\n"
                           "               [--replay FILE]\n"
                           "  --windowed     play in a window instead of full screen\n"
                           "  --play N       start song N of the free-play list at once (0 is the first)\n"
                           "  --song DIR     play the song folder DIR at once (song.ini, notes.mid or notes.chart,\n"
                           "                 audio stems)\n"
                           "  --difficulty D easy, medium (the default), hard or expert, for --song\n"
                           "  --autoplay     the game hits every note itself (a demo)\n"
                           "  --replay FILE  press the keys of a journal file (lines \"FRAME KEY [down|up]\"),\n"
                           "                 every frame 1/30 s of game time however long it takes to draw\n";

SettingsValues WithCommandLine(SettingsValues settings, const AppOptions& options)
{
    if (options.windowed)
        settings.display = DisplayMode::Window;
    return settings;
}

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
        } else if (argument == "--song") {
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
                error = "--song needs a song folder";
                return std::nullopt;
            }
            options.songFolder = arguments[++i];
        } else if (argument == "--difficulty") {
            static const std::string kNames[] = {"easy", "medium", "hard", "expert"};
            if (i + 1 >= arguments.size() || std::find(std::begin(kNames), std::end(kNames), arguments[i + 1]) == std::end(kNames)) {
                error = "--difficulty needs easy, medium, hard or expert";
                return std::nullopt;
            }
            options.difficulty = arguments[++i];
        } else if (argument == "--replay") {
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
                error = "--replay needs a journal file";
                return std::nullopt;
            }
            options.replayFile = arguments[++i];
        } else {
            error = "unknown option: " + argument;
            return std::nullopt;
        }
    }
    return options;
}
