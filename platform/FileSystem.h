#pragma once
// Every file the game opens goes through here. Data paths may be written with '\' as the
// folder separator; on this platform they are turned into '/'.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// path with every '\' replaced by '/'.
std::string NativePath(std::string_view path);

// fopen of NativePath(path); null when it cannot be opened. The caller closes it.
std::FILE* OpenFile(std::string_view path, const char* mode);

// The size of the file in bytes; 0 when it does not exist or is not a regular file.
uintmax_t FileSize(std::string_view path);

// Reads the whole file, at most maxBytes of it. False (and out empty) when it cannot be
// opened or is larger than maxBytes.
bool ReadWholeFile(std::string_view path, std::vector<unsigned char>& out, size_t maxBytes = 256u << 20);

// Replaces path with the bytes: writes a temporary file beside it (path + ".tmp"), flushes it
// to disk and renames it over the old file, so a crash or a full disk never leaves a
// half-written file. False when any step fails; the old file is then untouched, the temporary
// file removed and, with why, the reason put there ("No space left on device").
bool WriteFileAtomically(std::string_view path, const void* data, size_t size, std::string* why = nullptr);

// Removes the temporary files that writes of files in folder with one of the extensions
// (".sav") left behind when the process was ended in the middle of them.
void RemoveInterruptedWrites(std::string_view folder, const std::vector<std::string>& extensions);

bool IsFile(std::string_view path);
bool IsFolder(std::string_view path);
// Whether this process may create and rename files in the folder.
bool CanWriteIn(std::string_view folder);
// Makes the folder and the missing ones above it (like mkdir -p). False when it cannot.
bool MakeFolders(std::string_view folder);

} // namespace platform
