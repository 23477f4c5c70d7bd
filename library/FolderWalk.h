#pragma once
// Walks the library's folders to any depth and finds the song folders in them (a folder with
// notes.mid, notes.chart or another .chart). Links are followed, each real folder entered once,
// so links that loop end. A folder that cannot be read is listed with the reason.
#include <atomic>
#include <string>
#include <vector>

namespace library {

struct SongFolderFiles {
    std::string path;
    // The folder's files with their sizes and modification times: equal when nothing in the
    // folder changed.
    std::string signature;
};

struct SkippedFolder {
    std::string path;
    std::string reason;
    bool operator==(const SkippedFolder&) const = default;
};

struct WalkResult {
    std::vector<SongFolderFiles> songFolders; // in walk order: roots in order, names sorted
    std::vector<SkippedFolder> unreadable;
};

constexpr int kDeepestFolder = 64;

// Walks the roots; foundSoFar (when given) counts the song folders as they are found, and a
// set cancel ends the walk early.
WalkResult WalkLibrary(const std::vector<std::string>& roots, std::atomic<int>* foundSoFar = nullptr,
                       const std::atomic<bool>* cancel = nullptr);

} // namespace library
