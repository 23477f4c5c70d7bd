#pragma once
// Every file the game opens goes through here. Data paths may be written with '\' as the
// folder separator; on this platform they are turned into '/'.
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// path with every '\' replaced by '/'.
std::string NativePath(std::string_view path);

// fopen of NativePath(path); null when it cannot be opened. The caller closes it.
std::FILE* OpenFile(std::string_view path, const char* mode);

// Reads the whole file, at most maxBytes of it. False (and out empty) when it cannot be
// opened or is larger than maxBytes.
bool ReadWholeFile(std::string_view path, std::vector<unsigned char>& out, size_t maxBytes = 256u << 20);

// Replaces path with the bytes: writes a temporary file beside it, flushes it to disk and
// renames it over the old file, so a crash or a full disk never leaves a half-written
// file. False when any step fails; the old file is then untouched.
bool WriteFileAtomically(std::string_view path, const void* data, size_t size);

bool IsFile(std::string_view path);
bool IsFolder(std::string_view path);
// Whether this process may create and rename files in the folder.
bool CanWriteIn(std::string_view folder);
// Makes the folder and the missing ones above it (like mkdir -p). False when it cannot.
bool MakeFolders(std::string_view folder);

} // namespace platform
