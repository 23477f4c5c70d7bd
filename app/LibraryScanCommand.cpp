/*
 * Loads the settings, adds the command line's folders, scans them with the cache file and prints
 * the report. Skipped folders are listed but leave the exit status at 0.
 */
#include "app/LibraryScanCommand.h"

#include "app/Settings.h"
#include "library/LibraryPaths.h"
#include "library/SongLibrary.h"

int RunLibraryScan(const AppOptions& options, std::FILE* out)
{
    CSettings& settings = CSettings::Instance();
    // Loading comes before Values is read, since the scan takes its folders from there.
    settings.Load(CSettings::DefaultPath());
    library::CSongLibrary songLibrary;
    const library::ScanReport report = songLibrary.Scan(
        library::LibraryRoots(WithCommandLine(settings.Values(), options).libraryFolders), library::CacheFilePath());
    std::fprintf(out, "%d songs\n", report.songs);
    for (const library::SkippedFolder& skipped : report.skipped)
        std::fprintf(out, "skipped %s: %s\n", skipped.path.c_str(), skipped.reason.c_str());
    std::fprintf(out, "%d folders read, %d gone%s, %.2f s\n", report.foldersRead, report.foldersRemoved,
                 report.cacheRebuilt ? ", the damaged or old cache was started anew" : "", report.seconds);
    return 0;
}
