#pragma once
// One textured triangle mesh, optionally with per-vertex bone weights. Owned by the scene
// registry; shown through scene objects.
//
// Scene mesh file (".m3d", not the model layout): vertex count V and index count I (u32),
// the object matrix (64 bytes), V positions, V normals (12 bytes each), V texture
// coordinates (u, v floats), I indices (u32), then per vertex n (u32) and n pairs of
// (bone index u32, weight float).
#include "scene/ByteReader.h"
#include "scene/Matrix4.h"
#include "scene/Skinning.h"

#include <GL/gl.h>

#include <string>
#include <string_view>
#include <vector>

class CSceneMesh {
public:
    CSceneMesh() = default;
    ~CSceneMesh();
    CSceneMesh(const CSceneMesh&) = delete;
    CSceneMesh& operator=(const CSceneMesh&) = delete;

    // The texture path lives in a 256-byte field of the level scene file: 255 characters.
    static constexpr size_t kTexturePathSize = 256;

    // Reads a scene mesh file. A file that cannot be opened shows "Could not load " + path;
    // one with a zero count, a count larger than the file, or cut short shows "File is empty
    // or corrupt: " + path. Either way the mesh stays empty and false is returned.
    bool Load(std::string_view path);
    // The file's bytes; false (mesh empty) when they are empty or corrupt.
    bool LoadFromMemory(std::span<const unsigned char> file);
    // Positions, normals, texture coordinates and indices, laid out alike in both files.
    // Skinned positions start as a copy; triangles naming a vertex past V are dropped.
    bool ReadGeometry(ByteReader& reader, uint32_t vertexCount, uint32_t indexCount);
    void Clear();

    const std::vector<Vec3>& Positions() const { return positions; }
    // Writable for skinning; forgets the compiled geometry, which may then be out of date.
    std::vector<Vec3>& SkinnedPositions()
    {
        ForgetCompiledGeometry();
        return skinned;
    }
    const std::vector<Vec3>& SkinnedPositions() const { return skinned; }
    const std::vector<Vec3>& Normals() const { return normals; }
    const std::vector<float>& TexCoords() const { return texCoords; } // u, v per vertex
    const std::vector<uint32_t>& Indices() const { return indices; }
    const std::vector<VertexInfluence>& Influences() const { return influences; }
    const Matrix4& ObjectMatrix() const { return objectMatrix; } // kept, never drawn with
    void SetObjectMatrix(const Matrix4& matrix) { objectMatrix = matrix; }

    // Draws the triangles from the skinned positions, normals and texture coordinates under
    // the current state. A mesh without bone weights never changes: the first draw compiles
    // it into a display list, which later draws replay instead of sending the arrays again.
    void DrawGeometry();

    const std::string& TexturePath() const { return texturePath; }
    // False, leaving the path empty, when path does not fit the 256-byte field.
    bool SetTexturePath(std::string_view path);

private:
    void DrawArrays() const;
    void ForgetCompiledGeometry();

    GLuint compiledGeometry = 0; // display list; 0 before the first draw of a static mesh
    std::vector<Vec3> positions;
    std::vector<Vec3> skinned;
    std::vector<Vec3> normals;
    std::vector<float> texCoords;
    std::vector<uint32_t> indices;
    std::vector<VertexInfluence> influences;
    Matrix4 objectMatrix;
    std::string texturePath;
};
