/*
 * Wraps the C, POSIX and std::filesystem calls with which files are read, replaced and looked up.
 * Each path goes through NativePath before it reaches the system. WriteFileAtomically and
 * RemoveInterruptedWrites belong together: the first writes beside its target under
 * kTemporarySuffix, and the second finds leftovers by that suffix.
 */
#include "platform/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {
constexpr const char* kTemporarySuffix = ".tmp";
} // namespace

std::string NativePath(std::string_view path)
{
    std::string native(path);
    for (char& c : native)
        if (c == '\\')
            c = '/';
    return native;
}

std::FILE* OpenFile(std::string_view path, const char* mode)
{
    return std::fopen(NativePath(path).c_str(), mode);
}

uintmax_t FileSize(std::string_view path)
{
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(NativePath(path), error);
    return error ? 0 : size;
}

bool ReadWholeFile(std::string_view path, std::vector<unsigned char>& out, size_t maxBytes)
{
    out.clear();
    std::FILE* file = OpenFile(path, "rb");
    if (!file)
        return false;
    // Sized from the open file, so that a picture is read into one allocation instead of a
    // doubling series of them; a file that changes meanwhile is still read to its end.
    struct stat info {};
    // Only a hint for the allocation, capped at maxBytes so that a huge file does not reserve
    // memory it may not use.
    if (fstat(fileno(file), &info) == 0 && info.st_size > 0)
        out.reserve(std::min(static_cast<size_t>(info.st_size), maxBytes));
    unsigned char chunk[65536];
    size_t got;
    bool fits = true;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        // Tested before the insert, so out never outgrows the limit. With maxBytes 100000, chunks
        // of 65536 and 34464 bytes just fit; one byte more fails.
        if (out.size() + got > maxBytes) {
            fits = false;
            break;
        }
        out.insert(out.end(), chunk, chunk + got);
    }
    std::fclose(file);
    if (!fits)
        out.clear();
    return fits;
}

bool WriteFileAtomically(std::string_view path, const void* data, size_t size, std::string* why)
{
    const std::string target = NativePath(path);
    const std::string temporary = target + kTemporarySuffix;
    int failure = 0; // errno of the first step that failed
    // Keeps the errno of the first failure, because the close and the clean-up that follow may
    // change errno. EIO stands in when a call failed without setting it.
    const auto step = [&failure](bool done) {
        if (!done && failure == 0)
            failure = errno != 0 ? errno : EIO;
    };
    errno = 0;
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    step(file != nullptr);
    if (file) {
        step(std::fwrite(data, 1, size, file) == size);
        step(std::fflush(file) == 0);
        step(fsync(fileno(file)) == 0);
        step(std::fclose(file) == 0);
        // The rename waits for the flush, fsync and close to succeed, so the target's name never
        // passes to incomplete data.
        if (failure == 0)
            step(std::rename(temporary.c_str(), target.c_str()) == 0);
        if (failure != 0)
            std::remove(temporary.c_str());
    }
    if (failure != 0 && why)
        *why = std::strerror(failure);
    return failure == 0;
}

void RemoveInterruptedWrites(std::string_view folder, const std::vector<std::string>& extensions)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(NativePath(folder), error)) {
        const std::filesystem::path& name = entry.path();
        if (name.extension() != kTemporarySuffix || !entry.is_regular_file(error))
            continue;
        // For slot1.sav.tmp the stem is slot1.sav, whose own extension, .sav, is looked up in the
        // list.
        const std::string target = name.stem().extension().string();
        if (std::find(extensions.begin(), extensions.end(), target) != extensions.end())
            std::filesystem::remove(name, error);
    }
}

bool IsFile(std::string_view path)
{
    struct stat status {};
    return stat(NativePath(path).c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool IsFolder(std::string_view path)
{
    struct stat status {};
    return stat(NativePath(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool CanWriteIn(std::string_view folder) { return access(NativePath(folder).c_str(), W_OK | X_OK) == 0; }

bool MakeFolders(std::string_view folder)
{
    const std::string native = NativePath(folder);
    // Starting at 1 skips the root slash of an absolute path. For a/b/c the parts are a, a/b and,
    // at npos, the whole path.
    for (size_t slash = native.find('/', 1); ; slash = native.find('/', slash + 1)) {
        const std::string part = native.substr(0, slash);
        // EEXIST is also reported for a plain file of that name; the IsFolder test at the end
        // catches that.
        if (!part.empty() && mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    return IsFolder(native);
}

} // namespace platform
