/*
 * Parses the command line and hands over to the library scan or the application, whose result
 * becomes the exit code; bad options print usage to stderr and return 2.
 */
#include "app/Application.h"
#include "app/LibraryScanCommand.h"

#include <cstdio>

int main(int argc, char** argv)
{
    std::string error;
    const auto options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "bardwyn: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (options->help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (options->scan)
        return RunLibraryScan(*options, stdout);
    return RunApplication(*options);
}
