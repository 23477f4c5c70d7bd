/*
 * Reads a model's groups from bytes, gives them textures, deforms them by a skeleton and draws
 * them. Load fills the groups through LoadFromMemory and then resolves textures; Skin writes each
 * group's skinned positions from its bind pose, and Draw sends those to OpenGL. Parsing is
 * strictly sequential, so the first bad group ends it and the earlier ones stay.
 */
#include "scene/Model.h"

#include "media/TextureManager.h"
#include "platform/FileSystem.h"
#include "scene/ByteReader.h"
#include "scene/Skeleton.h"
#include "scene/TexturePath.h"

namespace {

constexpr size_t kMaxFileBytes = 64u << 20;
constexpr size_t kHeaderUnusedBytes = 72;
constexpr size_t kGroupHeaderUnusedBytes = 4;
constexpr size_t kMaterialBytes = 300;
constexpr size_t kTexturePathBytes = 128;
// Three 4-byte header fields and the material: 312 bytes, the size of a group with no vertices or
// indices.
constexpr size_t kSmallestGroupBytes = 12 + kMaterialBytes;
// position, normal, texture coordinate and influence count
constexpr size_t kSmallestVertexBytes = 2 * sizeof(Vec3) + 2 * sizeof(float) + 4;

// The skipped and read parts must add up to the record size, or everything after it shifts: 36 +
// 128 + 3 * 16 + 80 + 4 + 4 = 300.
bool ReadMaterial(ByteReader& reader, ModelMaterial& material)
{
    reader.Skip(36);
    reader.ReadText(material.texturePath, kTexturePathBytes);
    reader.Read(material.diffuse);
    reader.Read(material.ambient);
    reader.Read(material.specular);
    reader.Skip(80);
    reader.Read(material.shininess);
    return reader.Skip(4);
}

bool ReadInfluences(ByteReader& reader, size_t vertexCount, std::vector<VertexInfluence>& influences)
{
    // The caller has already checked that the file can hold this many vertices, which bounds the
    // allocation.
    influences.resize(vertexCount);
    for (VertexInfluence& influence : influences) {
        int32_t count = 0;
        if (!reader.Read(count) || count < 0)
            return false;
        if (!reader.ReadArray(influence.bones, static_cast<uint32_t>(count))
            || !reader.ReadArray(influence.weights, static_cast<uint32_t>(count)))
            return false;
    }
    return true;
}

bool ReadGroup(ByteReader& reader, ModelGroup& group)
{
    int32_t vertexCount = 0, indexCount = 0;
    reader.Read(vertexCount);
    reader.Read(indexCount);
    reader.Skip(kGroupHeaderUnusedBytes);
    // Signs are tested before the casts, since a negative count would become a huge unsigned one.
    // At 36 bytes or more per vertex, 1000 vertices need at least 36000 bytes left.
    if (!ReadMaterial(reader, group.material) || vertexCount < 0 || indexCount < 0
        || !reader.CanHold(static_cast<uint32_t>(vertexCount), kSmallestVertexBytes))
        return false;
    const uint32_t vertices = static_cast<uint32_t>(vertexCount);
    if (!reader.ReadArray(group.positions, vertices) || !reader.ReadArray(group.normals, vertices)
        || !reader.ReadArray(group.texCoords, 2ull * vertices)
        || !reader.ReadArray(group.indices, static_cast<uint32_t>(indexCount))
        || !ReadInfluences(reader, vertices, group.influences))
        return false;
    // Starts as the bind pose, so a model that is never skinned still draws.
    group.skinned = group.positions;
    // glDrawElements reads client memory directly, so an index at or past the vertex count would
    // reach outside the arrays.
    KeepValidTriangles(group.indices, vertices);
    return true;
}

// glMateriali takes a whole shininess in 0..128; anything else (NaN included) is clamped.
GLint WholeShininess(float shininess)
{
    if (!(shininess > 0.0f))
        return 0;
    return shininess >= 128.0f ? 128 : static_cast<GLint>(shininess);
}

} // namespace

bool HasModelExtension(std::string_view path)
{
    // A dot at position 0 does not count, so a path that is just ".m3d" is refused, and so is
    // ".M3D" after a name because case matters.
    const size_t dot = path.rfind('.');
    return dot != std::string_view::npos && dot >= 1 && path.substr(dot) == ".m3d";
}

bool CModel::Load(std::string_view modelPath)
{
    if (!HasModelExtension(modelPath))
        return false;
    std::vector<unsigned char> file;
    if (!platform::ReadWholeFile(modelPath, file, kMaxFileBytes))
        return false;
    path = modelPath;
    // The result is kept until the end because the whole groups of a damaged file still need their
    // textures.
    const bool whole = LoadFromMemory(file);
    for (ModelGroup& group : groups) {
        const int index = CTextureManager::Instance().LoadTexture(TextureFilePath(group.material.texturePath));
        group.texture = CTextureManager::Instance().GetTexture(index);
    }
    return whole;
}

bool CModel::LoadFromMemory(std::span<const unsigned char> file)
{
    groups.clear();
    ByteReader reader(file);
    int32_t groupCount = 0;
    reader.Skip(kHeaderUnusedBytes);
    reader.Read(groupCount);
    // Only a header too short to read fails here; a group count of zero or less gives an empty
    // model and true.
    if (reader.Failed())
        return false;
    for (int32_t i = 0; i < groupCount; ++i) {
        ModelGroup group;
        if (!reader.CanHold(1, kSmallestGroupBytes) || !ReadGroup(reader, group))
            return false;
        groups.push_back(std::move(group));
    }
    return true;
}

void CModel::Draw() const
{
    if (groups.empty())
        return;
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // The phantom is recognised by the exact path given to Load, so another spelling of the same
    // file draws at full alpha.
    glColor4f(0.0f, 0.0f, 0.0f, path == kPhantomPath ? 0.5f : 1.0f);
    for (const ModelGroup& group : groups) {
        glMaterialfv(GL_FRONT, GL_AMBIENT, group.material.ambient);
        glMaterialfv(GL_FRONT, GL_DIFFUSE, group.material.diffuse);
        glMaterialfv(GL_FRONT, GL_SPECULAR, group.material.specular);
        glMateriali(GL_FRONT, GL_SHININESS, WholeShininess(group.material.shininess));
        glBindTexture(GL_TEXTURE_2D, group.texture);
        // The pointers refer to the group's own vectors, which must not change before the draw
        // call below has read them.
        glVertexPointer(3, GL_FLOAT, 0, group.skinned.data());
        glNormalPointer(GL_FLOAT, 0, group.normals.data());
        glTexCoordPointer(2, GL_FLOAT, 0, group.texCoords.data());
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(group.indices.size()), GL_UNSIGNED_INT, group.indices.data());
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    // Blending and texturing end up off whatever they were before, so a later pass has to enable
    // them itself.
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

void CModel::Skin(CSkeleton& bindSkeleton, CSkeleton& animatedSkeleton)
{
    // Always starts from the bind pose, so repeated calls do not accumulate deformation. Normals
    // are not passed, so lighting keeps using the bind pose ones.
    for (ModelGroup& group : groups)
        SkinVertices(group.positions, group.influences, bindSkeleton, animatedSkeleton, group.skinned);
}
