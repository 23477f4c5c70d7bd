// Scan of a generated song library: 10,000 song folders (song.ini, notes.chart, 1 KB of audio),
// nested artist/album/song, scanned cold (no cache), warm with nothing changed and warm after
// 100 folders changed; each with 2 folder readers (the 2-core target) and with the default
// number. Prints seconds and the memory the process holds.
//
// The cold scan comes after the system's file cache is dropped where that is allowed (root, and
// a kernel that lets it be written); otherwise it says so, and the tree, just written, is read
// from the cache.
//
// Usage: bench_library_scan [FOLDERS]   (default 10000; the tree goes under $TMPDIR)
// Pinned to two cores for the 2-core figures: taskset -c 9,10 bench_library_scan
#include "bench/FileCache.h"
#include "bench/ProcessStatus.h"
#include "library/LibraryFixtures.h"
#include "library/SongLibrary.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

namespace fs = std::filesystem;

void WriteLibrary(const fs::path& root, int folders)
{
    for (int i = 0; i < folders; ++i) {
        librarytest::FolderSong song = librarytest::Named("Song " + std::to_string(i));
        song.artist = "Artist " + std::to_string(i / 100);
        song.album = "Album " + std::to_string(i / 10);
        song.expertNotes = 40;
        librarytest::WriteSongFolder(root / song.artist / song.album / song.name, song);
    }
}

void Report(const char* what, const library::ScanReport& report)
{
    std::printf("%-34s %7.3f s  (%d songs, %d folders read, %d skipped)\n", what, report.seconds, report.songs,
                report.foldersRead, static_cast<int>(report.skipped.size()));
}

} // namespace

int main(int argc, char** argv)
{
    const int folders = argc > 1 ? std::atoi(argv[1]) : 10000;
    librarytest::CTempFolder temp;
    const fs::path root = temp.path / "songs";
    WriteLibrary(root, folders);
    std::printf("%d song folders generated under %s\n", folders, root.c_str());

    for (const int readers : {2, library::DefaultReaderCount()}) {
        const std::string cache = (temp.path / ("cache-" + std::to_string(readers)) / "library.sqlite").string();
        std::printf("-- %d folder readers\n", readers);
        library::CSongLibrary songLibrary;
        DropFileCache();
        Report("cold scan (no cache)", songLibrary.Scan({root.string()}, cache, readers));
        Report("warm scan, nothing changed", songLibrary.Scan({root.string()}, cache, readers));
        for (int i = 0; i < 100; ++i) {
            librarytest::FolderSong song = librarytest::Named("Changed " + std::to_string(i) + " " + std::to_string(readers));
            const int index = i * (folders / 100);
            song.artist = "Artist " + std::to_string(index / 100);
            song.album = "Album " + std::to_string(index / 10);
            librarytest::WriteSongFolder(root / song.artist / song.album / ("Song " + std::to_string(index)), song);
        }
        Report("warm scan, 100 folders changed", songLibrary.Scan({root.string()}, cache, readers));
        std::printf("resident memory %.1f MB (peak %.1f MB)\n", StatusMegabytes("VmRSS"), StatusMegabytes("VmHWM"));
    }
    return 0;
}
