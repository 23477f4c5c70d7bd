#pragma once
// The system's file cache, emptied before a cold scan so that the scan reads the disk.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

// Writes the file cache out and drops it (root, and a kernel that lets it be written); says
// what happened.
inline void DropFileCache()
{
    ::sync();
    bool dropped = false;
    if (std::FILE* control = std::fopen("/proc/sys/vm/drop_caches", "w")) {
        const bool written = std::fputs("3\n", control) >= 0;
        dropped = std::fclose(control) == 0 && written;
    }
    if (dropped)
        std::printf("file cache dropped: the cold scan reads the disk\n");
    else
        std::printf("the file cache could not be dropped (%s): the cold scan reads the tree from the cache\n", std::strerror(errno));
}
