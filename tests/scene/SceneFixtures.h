#pragma once
// Scene mesh, model and level scene files written byte by byte, and a scratch working folder
// for tests that need files at the game's relative asset paths.
#include "ByteWriter.h"

#include <GL/gl.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace scenetest {

using Influence = std::vector<std::pair<uint32_t, float>>; // (bone, weight) of one vertex

struct Geometry {
    std::vector<Vec3> positions;
    std::vector<uint32_t> indices;
};

// Two triangles covering x0..x1, y0..y1 at depth z, facing +z.
inline Geometry Quad(float x0, float y0, float x1, float y1, float z)
{
    return {{{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}}, {0, 1, 2, 0, 2, 3}};
}

// Positions, normals (0, 0, 1), texture coordinates (the position's x and y) and indices.
inline void PutGeometryArrays(ByteWriter& file, const Geometry& g)
{
    for (const Vec3& p : g.positions)
        file.Vec(p);
    for (size_t i = 0; i < g.positions.size(); ++i)
        file.Vec({0, 0, 1});
    for (const Vec3& p : g.positions)
        file.F32(p.x).F32(p.y);
    for (uint32_t index : g.indices)
        file.U32(index);
}

inline ByteWriter SceneMeshFile(const Geometry& g, const std::vector<Influence>& influences)
{
    ByteWriter file;
    file.U32(static_cast<uint32_t>(g.positions.size())).U32(static_cast<uint32_t>(g.indices.size()));
    file.Matrix(Translation(100, 100, 100));
    PutGeometryArrays(file, g);
    for (const Influence& influence : influences) {
        file.U32(static_cast<uint32_t>(influence.size()));
        for (auto [bone, weight] : influence)
            file.U32(bone).F32(weight);
    }
    return file;
}

struct SceneRecord {
    Geometry geometry;
    std::string texturePath;
};

inline ByteWriter LevelSceneFile(const std::vector<SceneRecord>& records)
{
    ByteWriter file;
    file.U32(static_cast<uint32_t>(records.size()));
    for (const SceneRecord& r : records) {
        file.U32(static_cast<uint32_t>(r.geometry.positions.size())).U32(static_cast<uint32_t>(r.geometry.indices.size()));
        file.Matrix(Translation(100, 100, 100)).Text(r.texturePath, 256);
        PutGeometryArrays(file, r.geometry);
    }
    return file;
}

struct ModelGroupSpec {
    Geometry geometry;
    std::string texturePath;
    std::vector<Influence> influences; // one per vertex
    float shininess = 10.0f;
};

inline ByteWriter ModelFile(const std::vector<ModelGroupSpec>& groups)
{
    ByteWriter file;
    file.Zeros(72).I32(static_cast<int32_t>(groups.size()));
    for (const ModelGroupSpec& g : groups) {
        file.I32(static_cast<int32_t>(g.geometry.positions.size())).I32(static_cast<int32_t>(g.geometry.indices.size())).U32(0);
        file.Zeros(36).Text(g.texturePath, 128);
        for (float c : {1.0f, 0.5f, 0.25f, 1.0f}) // diffuse
            file.F32(c);
        for (float c : {0.2f, 0.2f, 0.2f, 1.0f}) // ambient
            file.F32(c);
        for (float c : {0.0f, 0.0f, 0.0f, 1.0f}) // specular
            file.F32(c);
        file.Zeros(80).F32(g.shininess).U32(0);
        PutGeometryArrays(file, g.geometry);
        for (const Influence& influence : g.influences) {
            file.I32(static_cast<int32_t>(influence.size()));
            for (auto [bone, weight] : influence)
                file.U32(bone);
            for (auto [bone, weight] : influence)
                file.F32(weight);
        }
    }
    return file;
}

// An uncompressed 24-bit Targa of width by height pixels given as B, G, R rows, bottom row first.
inline std::vector<unsigned char> Targa24(int width, int height, const std::vector<unsigned char>& bgr)
{
    ByteWriter file;
    file.Zeros(2).Raw("\x02", 1).Zeros(9);
    const uint16_t size[2] = {static_cast<uint16_t>(width), static_cast<uint16_t>(height)};
    file.Raw(size, sizeof size).Raw("\x18\x00", 2).Raw(bgr.data(), bgr.size());
    return file.Bytes();
}

// A new 1 by 1 texture of the colour, filtered nearest; the caller deletes it.
inline GLuint SolidTexture(unsigned char r, unsigned char g, unsigned char b)
{
    const unsigned char rgb[3] = {r, g, b};
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return name;
}

// One influence of full weight on bone 0 for every vertex.
inline std::vector<Influence> RigidOnBone0(size_t vertices) { return std::vector<Influence>(vertices, {{0, 1.0f}}); }

// Makes a fresh folder the working directory for the test's lifetime, so files can be
// written at the game's relative asset paths.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
        : previous(std::filesystem::current_path()),
          folder(std::filesystem::temp_directory_path() / ("bardwyn-scene-" + std::to_string(::getpid()) + "-" + name))
    {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
    }
    ~ScratchFolder()
    {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

private:
    std::filesystem::path previous;
    std::filesystem::path folder;
};

} // namespace scenetest
