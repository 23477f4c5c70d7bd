#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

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

bool ReadWholeFile(std::string_view path, std::vector<unsigned char>& out, size_t maxBytes)
{
    out.clear();
    std::FILE* file = OpenFile(path, "rb");
    if (!file)
        return false;
    unsigned char chunk[65536];
    size_t got;
    bool fits = true;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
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

bool WriteFileAtomically(std::string_view path, const void* data, size_t size)
{
    const std::string target = NativePath(path);
    const std::string temporary = target + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(data, 1, size, file) == size;
    ok = std::fflush(file) == 0 && ok;
    ok = fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok)
        ok = std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok)
        std::remove(temporary.c_str());
    return ok;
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
    for (size_t slash = native.find('/', 1); ; slash = native.find('/', slash + 1)) {
        const std::string part = native.substr(0, slash);
        if (!part.empty() && mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    return IsFolder(native);
}

} // namespace platform
