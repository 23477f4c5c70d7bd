/*
 * Maps an index to a GL texture name and its size by position in one vector: loads append, the
 * getters share one bounds check, and entries go only all together, which keeps indices stable.
 */
#include "media/TextureManager.h"

#include "media/TextureFile.h"

CTextureManager& CTextureManager::Instance()
{
    static CTextureManager manager;
    return manager;
}

CTextureManager::~CTextureManager() { UnloadAll(); }

int CTextureManager::LoadTexture(std::string_view path)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    const std::optional<PictureSize> size = LoadTextureFile(path, name, texture_settings::kManagedTexture);
    if (!size) {
        glDeleteTextures(1, &name); // the name would otherwise be lost
        return -1;
    }
    // Reached only after a successful load, so failures leave no gap: with three entries held, the
    // new one gets index 3.
    entries.push_back({name, size->width, size->height});
    return Count() - 1;
}

const CTextureManager::Entry* CTextureManager::Find(int index) const
{
    // The pointer lasts only until the vector next grows or is cleared, so the getters read it at
    // once.
    return index >= 0 && index < Count() ? &entries[static_cast<size_t>(index)] : nullptr;
}

GLuint CTextureManager::GetTexture(int index) const
{
    const Entry* entry = Find(index);
    return entry ? entry->name : 0;
}

int CTextureManager::GetWidth(int index) const
{
    const Entry* entry = Find(index);
    return entry ? entry->width : 0;
}

int CTextureManager::GetHeight(int index) const
{
    const Entry* entry = Find(index);
    return entry ? entry->height : 0;
}

void CTextureManager::UnloadAll()
{
    for (const Entry& entry : entries)
        glDeleteTextures(1, &entry.name);
    entries.clear();
}
