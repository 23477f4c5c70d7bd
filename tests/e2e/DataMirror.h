#pragma once
// A private copy of the generated data folder for one end-to-end run: every folder is real
// and every file a link to the build's data, so whatever the game writes (Status.sav, the
// .hss tables, their temporary files) lands here and the build's data stays untouched.
// While it lives the working directory is the mirror, as the game expects.
#include <filesystem>
#include <string>
#include <vector>

class DataMirror {
public:
    explicit DataMirror(const std::filesystem::path& source);
    ~DataMirror(); // back to the previous working directory; the mirror is removed
    DataMirror(const DataMirror&) = delete;
    DataMirror& operator=(const DataMirror&) = delete;

    const std::filesystem::path& Root() const { return root; }
    // Replaces the link at relativePath by a real file with these bytes.
    void Replace(const std::string& relativePath, const std::vector<unsigned char>& bytes);
    // The bytes of a file in the mirror; empty when it does not exist.
    std::vector<unsigned char> Read(const std::string& relativePath) const;
    // Files of the mirror that are not links and were not put there by Replace: what the
    // game wrote.
    std::vector<std::string> WrittenFiles() const;

private:
    std::vector<std::string> replaced;
    std::filesystem::path root;
    std::filesystem::path previousDirectory;
};
