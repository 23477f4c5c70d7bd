#pragma once
// The process-wide table of textures shared by the level, models, scenes, battle and world
// map. Owners keep indices, handed out in load order from 0, valid until UnloadAll, which
// empties the table so that the next load is index 0 again. Main thread, GL context current.
#include <GL/gl.h>

#include <string_view>
#include <vector>

class CTextureManager {
public:
    static CTextureManager& Instance();

    // Loads a Targa file (repeating wrap, mipmapped); the new entry's index, or -1 after the
    // message "Texture could not load." when the file cannot be read (no entry is added).
    int LoadTexture(std::string_view path);
    // The GL name of an entry; 0 (no texture) for an index that is not in the table.
    GLuint GetTexture(int index) const;
    int GetWidth(int index) const;
    int GetHeight(int index) const;
    int Count() const { return static_cast<int>(entries.size()); }
    // Deletes every entry's texture in index order and empties the table.
    void UnloadAll();

    ~CTextureManager();

private:
    CTextureManager() = default;
    CTextureManager(const CTextureManager&) = delete;
    CTextureManager& operator=(const CTextureManager&) = delete;

    struct Entry {
        GLuint name;
        int width;
        int height;
    };
    const Entry* Find(int index) const;

    std::vector<Entry> entries;
};
