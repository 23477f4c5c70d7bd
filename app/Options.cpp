/*
 * Turns command-line words into an AppOptions and lays those over the stored settings.
 * ParseOptions walks the words with one index, and an option with a value also steps the index
 * over it, so the loop does not take the value for an option. The first bad word ends the parse
 * with a message and no partial result. WithCommandLine then changes only what was given, which it
 * tells by comparing with the defaults in AppOptions.
 */
#include "app/Options.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

const char* const kUsage =
    "usage: bardwyn [--windowed] [--window-size WxH] [--play N] [--song DIR [--difficulty D]] [--autoplay] [--replay FILE]\n"
    "               [--frame-ms N] [--quit-after-song] [--no-vsync] [--frame-cap FPS] [--songs DIR]... [--scan] [--help]\n"
    "  --windowed         play in a window instead of full screen\n"
    "  --window-size WxH  a window of that size (e.g. 1280x720); the picture scales to it\n"
    "  --play N           start song N of the free-play list at once (0 is the first)\n"
    "  --song DIR         play the song folder DIR at once (song.ini, notes.mid or notes.chart,\n"
    "                     audio stems)\n"
    "  --difficulty D     easy, medium (the default), hard or expert, for --song\n"
    "  --autoplay         the game hits every note itself (a demo)\n"
    "  --replay FILE      press the keys of a journal file (lines \"FRAME KEY [down|up]\"),\n"
    "                     every frame 1/30 s of game time however long it takes to draw;\n"
    "                     or watch a kept replay (bardwyn-replay) with its music\n"
    "  --frame-ms N       run on the test clock: every frame N ms of game time (also with --replay)\n"
    "  --quit-after-song  end when the first song ends and print\n"
    "                     \"result score=S hit=H missed=M streak=K\"\n"
    "  --no-vsync         do not wait for the display's refresh (vertical sync is on by default)\n"
    "  --frame-cap FPS    draw at most FPS frames a second\n"
    "  --songs DIR        a song-library folder for this run, besides the settings' (repeatable)\n"
    "  --scan             scan the song library (updating its cache), print the songs found and\n"
    "                     the folders skipped, and end\n"
    "  --help             print this and end\n";

namespace {

// A positive number of at most limit, or nothing.
std::optional<double> PositiveNumber(const std::vector<std::string>& arguments, size_t& i, double limit)
{
    // The index still stands on the option here, so the value is the next word; an option at the
    // very end has none.
    if (i + 1 >= arguments.size() || arguments[i + 1].empty())
        return std::nullopt;
    const std::string& text = arguments[i + 1];
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so "16ms" ends at the m and is refused,
    // while "16.7" is used up and passes. It also accepts "inf" and "nan", which the finite check
    // turns away.
    if (end != text.c_str() + text.size() || !std::isfinite(value) || value <= 0.0 || value > limit)
        return std::nullopt;
    // The caller's index moves only once the value is accepted, and the caller must not step over
    // it again.
    ++i;
    return value;
}

} // namespace

SettingsValues WithCommandLine(SettingsValues settings, const AppOptions& options)
{
    // The settings came in by value, so these changes touch a copy and the stored settings keep
    // the player's choices.
    if (options.windowed)
        settings.display = DisplayMode::Window;
    // A size implies a window even without --windowed, because it would mean nothing in full
    // screen.
    if (options.windowSize) {
        settings.display = DisplayMode::Window;
        settings.windowSize = *options.windowSize;
    }
    // The option can only switch the wait off. True is merely the default, so it must not override
    // a player who turned vertical sync off in the settings.
    if (!options.vsync)
        settings.verticalSync = false;
    if (options.frameCap > 0)
        settings.frameCap = options.frameCap;
    // The settings' folders stay first and the run's own follow in the order given.
    settings.libraryFolders.insert(settings.libraryFolders.end(), options.libraryFolders.begin(), options.libraryFolders.end());
    return settings;
}

std::optional<AppOptions> ParseOptions(const std::vector<std::string>& arguments, std::string& error)
{
    AppOptions options;
    // A repeated option overwrites the earlier one, so "--play 2 --play 5" starts entry 5; --songs
    // is the exception and adds to its list.
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--windowed") {
            options.windowed = true;
        } else if (argument == "--autoplay") {
            options.autoplay = true;
        } else if (argument == "--quit-after-song") {
            options.quitAfterSong = true;
        } else if (argument == "--scan") {
            options.scan = true;
        } else if (argument == "--songs") {
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
                error = "--songs needs a song-library folder";
                return std::nullopt;
            }
            options.libraryFolders.push_back(arguments[++i]);
        } else if (argument == "--help") {
            options.help = true;
        } else if (argument == "--no-vsync") {
            options.vsync = false;
        } else if (argument == "--frame-ms") {
            const auto ms = PositiveNumber(arguments, i, 1000.0);
            if (!ms) {
                error = "--frame-ms needs a frame length in milliseconds (above 0, at most 1000)";
                return std::nullopt;
            }
            options.frameMs = *ms;
        } else if (argument == "--frame-cap") {
            const auto fps = PositiveNumber(arguments, i, 1000.0);
            // The whole-number test also raises the lower limit to 1: 0.5 is positive but its
            // floor is 0, so it is refused like 59.5. The cast to int below therefore loses
            // nothing.
            if (!fps || *fps != std::floor(*fps)) {
                error = "--frame-cap needs a whole number of frames a second (1 to 1000)";
                return std::nullopt;
            }
            options.frameCap = static_cast<int>(*fps);
        } else if (argument == "--play") {
            // Digits only and at most four of them keep the value within 0 to 9999, so stoi below
            // cannot throw. A minus sign is refused too, which leaves -1 free to mean that no song
            // was asked for.
            if (i + 1 >= arguments.size() || arguments[i + 1].empty() ||
                arguments[i + 1].find_first_not_of("0123456789") != std::string::npos ||
                arguments[i + 1].size() > 4) {
                error = "--play needs the number of a free-play song";
                return std::nullopt;
            }
            options.playLevel = std::stoi(arguments[++i]);
        } else if (argument == "--window-size") {
            // The bounds test guards the look ahead, and a lacking value ends in the same message
            // as a malformed one. The index moves only after the size was accepted.
            options.windowSize = i + 1 < arguments.size() ? ParseWindowSize(arguments[i + 1]) : std::nullopt;
            if (!options.windowSize) {
                error = "--window-size needs WIDTHxHEIGHT, each from 320 to 16384 (e.g. 1280x720)";
                return std::nullopt;
            }
            ++i;
        } else if (argument == "--song") {
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
                error = "--song needs a song folder";
                return std::nullopt;
            }
            options.songFolder = arguments[++i];
        } else if (argument == "--difficulty") {
            static const std::string kNames[] = {"easy", "medium", "hard", "expert"};
            // The match is exact and in lower case, so "Hard" is refused. The bounds test must
            // come first, as find reads the next word.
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
