/*
 * Builds a temporary tree of real folders and symbolic links, makes it the working directory, and
 * later tells real files from links to find what was written. Replace notes each path it swaps in,
 * and WrittenFiles leaves those paths out.
 */
#include "e2e/DataMirror.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

DataMirror::DataMirror(const fs::path& source) : previousDirectory(fs::current_path())
{
    std::string pattern = (fs::temp_directory_path() / "bardwyn-e2e-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so pattern names the real folder only after this call.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    root = pattern;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source)) {
        const fs::path target = root / fs::relative(entry.path(), source);
        if (entry.is_directory())
            fs::create_directories(target);
        else
            fs::create_symlink(entry.path(), target);
    }
    fs::current_path(root);
}

DataMirror::~DataMirror()
{
    std::error_code ignored;
    // Leaves the folder before deleting it; the error_code overloads keep the destructor from
    // throwing.
    fs::current_path(previousDirectory, ignored);
    fs::remove_all(root, ignored);
}

void DataMirror::Replace(const std::string& relativePath, const std::vector<unsigned char>& bytes)
{
    replaced.push_back(relativePath);
    const fs::path path = root / relativePath;
    // Removes the link itself; opening the path without this would write through it into the
    // source file.
    fs::remove(path);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<unsigned char> DataMirror::Read(const std::string& relativePath) const
{
    std::ifstream in(root / relativePath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> DataMirror::WrittenFiles() const
{
    std::vector<std::string> written;
    // is_regular_file follows links, so a link to a file passes it too and needs the second test.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && !entry.is_symlink()) {
            std::string path = fs::relative(entry.path(), root).string();
            if (std::find(replaced.begin(), replaced.end(), path) == replaced.end())
                written.push_back(std::move(path));
        }
    return written;
}
