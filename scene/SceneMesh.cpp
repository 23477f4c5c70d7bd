/*
 * Turns the bytes of a mesh file into parallel per-vertex arrays and draws them, either from
 * client memory or through a display list. LoadFromMemory reads the header, has ReadGeometry fill
 * the arrays and then reads the bone weights; a failed load ends with an empty mesh. Skinning
 * writes to the skinned copy, so the positions stay as its source. The display list keeps its own
 * copy of the vertices, so it must be dropped whenever the geometry changes.
 */
#include "scene/SceneMesh.h"

#include "platform/FileSystem.h"
#include "platform/MessageBox.h"

namespace {
constexpr size_t kMaxFileBytes = 64u << 20;
constexpr size_t kBytesPerVertex = 2 * sizeof(Vec3) + 2 * sizeof(float);
constexpr size_t kBytesPerInfluencePair = 8;
constexpr const char* kMessageCaption = "Error";
} // namespace

bool CSceneMesh::Load(std::string_view path)
{
    std::vector<unsigned char> file;
    if (!platform::ReadWholeFile(path, file, kMaxFileBytes)) {
        platform::ShowMessageBox("Could not load " + std::string(path), kMessageCaption);
        return false;
    }
    if (!LoadFromMemory(file)) {
        platform::ShowMessageBox("File is empty or corrupt: " + std::string(path), kMessageCaption);
        return false;
    }
    return true;
}

bool CSceneMesh::LoadFromMemory(std::span<const unsigned char> file)
{
    Clear();
    ByteReader reader(file);
    uint32_t vertexCount = 0, indexCount = 0;
    reader.Read(vertexCount);
    reader.Read(indexCount);
    reader.Read(objectMatrix);
    // Each vertex still needs at least its 4-byte pair count, so this check comes before
    // influences grows to V entries on the word of a damaged header.
    bool whole = vertexCount != 0 && indexCount != 0 && ReadGeometry(reader, vertexCount, indexCount)
                 && reader.CanHold(vertexCount, sizeof(uint32_t));
    if (whole) {
        // One entry per vertex, even where a vertex has no pairs, so influences is not empty after
        // a successful load and DrawGeometry sends the arrays each time.
        influences.resize(vertexCount);
        for (VertexInfluence& influence : influences) {
            uint32_t pairs = 0;
            reader.Read(pairs);
            // Checked before the two vectors grow: 1000 pairs need 8000 more bytes in the file.
            if (!reader.CanHold(pairs, kBytesPerInfluencePair)) {
                whole = false;
                break;
            }
            influence.bones.resize(pairs);
            influence.weights.resize(pairs);
            for (uint32_t i = 0; i < pairs; ++i) {
                reader.Read(influence.bones[i]);
                reader.Read(influence.weights[i]);
            }
        }
    }
    // Failed() covers the reads above whose results are not tested one by one, such as the matrix
    // and the pair counts.
    if (!whole || reader.Failed()) {
        Clear();
        return false;
    }
    return true;
}

bool CSceneMesh::ReadGeometry(ByteReader& reader, uint32_t vertexCount, uint32_t indexCount)
{
    // A vertex takes 32 bytes over the three arrays (12 + 12 + 8), tested together before the
    // first one is filled. 2ull keeps the doubled count in 64 bits; in 32 bits, 2^31 vertices
    // would wrap to 0.
    if (!reader.CanHold(vertexCount, kBytesPerVertex) || !reader.ReadArray(positions, vertexCount)
        || !reader.ReadArray(normals, vertexCount) || !reader.ReadArray(texCoords, 2ull * vertexCount)
        || !reader.ReadArray(indices, indexCount)) {
        Clear();
        return false;
    }
    // LoadFromMemory has already done this through Clear, but a direct caller may be replacing
    // geometry that was drawn before.
    ForgetCompiledGeometry();
    skinned = positions;
    KeepValidTriangles(indices, positions.size());
    return true;
}

CSceneMesh::~CSceneMesh() { ForgetCompiledGeometry(); }

// Needs the GL context current when a list exists. Zeroing the name prevents a second delete and
// makes the next static draw compile afresh.
void CSceneMesh::ForgetCompiledGeometry()
{
    if (compiledGeometry != 0)
        glDeleteLists(compiledGeometry, 1);
    compiledGeometry = 0;
}

// Stride 0 relies on Vec3 being three packed floats. The indices are used unchecked here, so they
// must stay below the vertex count, as ReadGeometry leaves them.
void CSceneMesh::DrawArrays() const
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, skinned.data());
    glNormalPointer(GL_FLOAT, 0, normals.data());
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, indices.data());
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void CSceneMesh::DrawGeometry()
{
    if (!influences.empty()) {
        DrawArrays();
        return;
    }
    if (compiledGeometry == 0) {
        compiledGeometry = glGenLists(1);
        // With no list name to be had, the mesh is still drawn from its arrays, and the next draw
        // tries again.
        if (compiledGeometry == 0) {
            DrawArrays();
            return;
        }
        // GL_COMPILE records without drawing, so the call below shows the first frame too. The
        // arrays are read while recording; later edits to them do not reach the list.
        glNewList(compiledGeometry, GL_COMPILE);
        DrawArrays();
        glEndList();
    }
    glCallList(compiledGeometry);
}

// The texture path is not part of the file's data and survives.
void CSceneMesh::Clear()
{
    ForgetCompiledGeometry();
    positions.clear();
    skinned.clear();
    normals.clear();
    texCoords.clear();
    indices.clear();
    influences.clear();
    objectMatrix.SetIdentity();
}

bool CSceneMesh::SetTexturePath(std::string_view path)
{
    if (path.size() >= kTexturePathSize) {
        texturePath.clear();
        return false;
    }
    texturePath = path;
    return true;
}
