/*
 * Searches the folders below the given roots, depth first, for those that hold a song chart, and
 * records each with a signature of its files. WalkLibrary uses one CWalker for all roots, so a
 * folder that can be reached from two roots or through a link is entered once, by the path that
 * comes first. A folder that cannot be examined or opened is noted with a reason and the walk goes
 * on with the next one.
 */
#include "library/FolderWalk.h"

#include "songs/TextDecoding.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace library {

namespace {

// Expects a name already in lower case. The length test asks for something before the extension:
// "a.chart" counts, a file named just ".chart" does not.
bool IsChartName(const std::string& lowerName)
{
    return lowerName == "notes.mid" ||
           (lowerName.size() > 6 && lowerName.compare(lowerName.size() - 6, 6, ".chart") == 0);
}

std::string Reason(int error) { return std::strerror(error); }

class CWalker {
public:
    // Both pointers may be null, for a caller that wants no progress count or no way to cancel.
    CWalker(WalkResult& result, std::atomic<int>* found, const std::atomic<bool>* cancel)
        : result(result), found(found), cancel(cancel)
    {
    }

    void Walk(const std::string& path, int depth)
    {
        // Checked once per folder. After a cancel the calls still open return quickly, and the
        // result holds what was found until then, with nothing in it to tell that it is partial.
        if (cancel && cancel->load(std::memory_order_relaxed))
            return;
        struct stat self;
        if (::stat(path.c_str(), &self) != 0) {
            result.unreadable.push_back({path, Reason(errno)});
            return;
        }
        if (!S_ISDIR(self.st_mode)) {
            result.unreadable.push_back({path, "not a folder"});
            return;
        }
        // Device and inode identify a folder whatever path leads to it, which also ends loops made
        // by links to a parent folder.
        if (!visited.insert({self.st_dev, self.st_ino}).second)
            return; // reached again through a link: entered once only
        if (depth > kDeepestFolder) {
            result.unreadable.push_back({path, "nested deeper than 64 folders"});
            return;
        }
        DIR* dir = ::opendir(path.c_str());
        if (!dir) {
            result.unreadable.push_back({path, Reason(errno)});
            return;
        }
        struct FileEntry {
            std::string name;
            long long size;
            long long mtimeNs;
        };
        // Names are collected first and subfolders entered only after the directory is closed, so
        // a deep tree does not keep a handle open for every level.
        std::vector<FileEntry> files;
        std::vector<std::string> folders;
        bool song = false;
        const int dirFd = ::dirfd(dir);
        errno = 0;
        while (const dirent* entry = ::readdir(dir)) {
            const char* name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                continue;
            struct stat info;
            if (::fstatat(dirFd, name, &info, 0) != 0)
                continue; // a dangling link or a file removed meanwhile
            if (S_ISDIR(info.st_mode)) {
                folders.emplace_back(name);
            } else if (S_ISREG(info.st_mode)) {
                // Seconds and nanoseconds become one number: 1 s and 500000000 ns give 1500000000.
                files.push_back({name, static_cast<long long>(info.st_size),
                                 static_cast<long long>(info.st_mtim.tv_sec) * 1000000000ll + info.st_mtim.tv_nsec});
                song = song || IsChartName(songs::AsciiLower(name));
            }
        }
        const int readError = errno;
        ::closedir(dir);
        if (readError != 0) {
            result.unreadable.push_back({path, Reason(readError)});
            return;
        }
        if (song) {
            // The directory delivers its entries in no fixed order; sorting gives unchanged files
            // the same signature on every walk.
            std::sort(files.begin(), files.end(), [](const FileEntry& a, const FileEntry& b) { return a.name < b.name; });
            std::string signature;
            // Every regular file goes in, not only the chart, so a replaced audio file or picture
            // changes the signature too. A 2048-byte notes.mid from the time above adds its name,
            // 2048 and 1500000000, separated by the unit separator and ended by a line feed.
            // Subfolders are left out.
            for (const FileEntry& file : files)
                signature += file.name + '\x1f' + std::to_string(file.size) + '\x1f' + std::to_string(file.mtimeNs) + '\n';
            result.songFolders.push_back({path, std::move(signature)});
            // Counted as the walk goes, so another thread can show progress. Relaxed order is
            // enough because no other data is read on the strength of this number.
            if (found)
                found->fetch_add(1, std::memory_order_relaxed);
        }
        // A fixed order also settles which path is recorded for a folder that several links lead
        // to.
        std::sort(folders.begin(), folders.end());
        // A song folder's own subfolders are searched as well. The root folder is joined without a
        // second slash, giving "/songs" rather than "//songs".
        for (const std::string& folder : folders)
            Walk(path == "/" ? "/" + folder : path + "/" + folder, depth + 1);
    }

private:
    WalkResult& result;
    std::atomic<int>* found;
    const std::atomic<bool>* cancel;
    std::set<std::pair<dev_t, ino_t>> visited;
};

} // namespace

WalkResult WalkLibrary(const std::vector<std::string>& roots, std::atomic<int>* foundSoFar, const std::atomic<bool>* cancel)
{
    WalkResult result;
    CWalker walker(result, foundSoFar, cancel);
    // Roots start at depth 0 and are walked in the order given, so an earlier root claims the
    // folders it shares with a later one.
    for (const std::string& root : roots)
        walker.Walk(root, 0);
    return result;
}

} // namespace library
