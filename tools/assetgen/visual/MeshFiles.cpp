/*
 * Lays out meshes, skeletons, animations and camera shots as binary files. Each writer collects
 * its data in a BinaryWriter and saves it as the last step, so an exception on the way leaves the
 * target file untouched. The order of the calls is the file format itself: counts come before the
 * arrays they measure, and moving a line changes the layout. The mesh writers run CheckMesh before
 * WriteGeometry, which checks the single indices.
 */
#include "visual/MeshFiles.h"

#include "common/BinaryWriter.h"

#include <stdexcept>

namespace {
void WriteMatrix(BinaryWriter& out, const M4& m)
{
    for (float value : m.m)
        out.F32(value);
}

void WriteVector(BinaryWriter& out, V3 v)
{
    out.F32(v.x);
    out.F32(v.y);
    out.F32(v.z);
}

// Positions, normals, texture coordinates and indices, as both mesh layouts store them.
void WriteGeometry(BinaryWriter& out, const Mesh& mesh)
{
    // Each attribute is stored as a block of its own: all positions, then all normals, then all
    // texture coordinates, not vertex by vertex.
    for (const Vertex& v : mesh.vertices)
        WriteVector(out, v.position);
    for (const Vertex& v : mesh.vertices)
        WriteVector(out, v.normal);
    for (const Vertex& v : mesh.vertices) {
        out.F32(v.u);
        out.F32(v.v);
    }
    for (std::uint32_t index : mesh.indices) {
        if (index >= mesh.vertices.size())
            throw std::runtime_error("mesh index out of range");
        out.U32(index);
    }
}

// Demands at least one vertex and whole triangles. Whether the indices point at existing vertices
// is left to WriteGeometry.
void CheckMesh(const Mesh& mesh)
{
    if (mesh.vertices.empty() || mesh.indices.empty() || mesh.indices.size() % 3 != 0)
        throw std::runtime_error("empty or broken mesh");
}
} // namespace

void WriteSceneMesh(const std::filesystem::path& path, const Mesh& mesh)
{
    CheckMesh(mesh);
    BinaryWriter out;
    out.U32(static_cast<std::uint32_t>(mesh.vertices.size()));
    out.U32(static_cast<std::uint32_t>(mesh.indices.size()));
    // The matrix is the same for every mesh, so any placement must already be in the vertices.
    WriteMatrix(out, M4{});
    WriteGeometry(out, mesh);
    for (const Vertex& v : mesh.vertices) {
        // A vertex without influences is allowed and writes just a 0. With two, the order is 2,
        // bone, weight, bone, weight.
        out.U32(static_cast<std::uint32_t>(v.influences.size()));
        for (const Influence& influence : v.influences) {
            out.U32(static_cast<std::uint32_t>(influence.bone));
            out.F32(influence.weight);
        }
    }
    out.Save(path);
}

void WriteModel(const std::filesystem::path& path, const std::vector<ModelPart>& groups)
{
    BinaryWriter out;
    out.FixedText("Bardwyn model", 72);
    out.I32(static_cast<std::int32_t>(groups.size()));
    for (size_t g = 0; g < groups.size(); ++g) {
        const Mesh& mesh = groups[g].mesh;
        CheckMesh(mesh);
        out.I32(static_cast<std::int32_t>(mesh.vertices.size()));
        out.I32(static_cast<std::int32_t>(mesh.indices.size()));
        // Every group has its own material record, so the group's position serves as its number: 0
        // for the first, 1 for the second.
        out.I32(static_cast<std::int32_t>(g));
        // The material record: name, texture, diffuse, ambient, specular, shininess.
        out.FixedText("material", 36);
        out.FixedText(groups[g].texturePath, 128);
        // Three colours of four values each: diffuse 1.0, ambient 0.6 and specular 0.2, all with a
        // fourth value of 1. They are the same for every group, so models differ only in their
        // textures.
        for (float value : {1.0f, 1.0f, 1.0f, 1.0f, 0.6f, 0.6f, 0.6f, 1.0f, 0.2f, 0.2f, 0.2f, 1.0f})
            out.F32(value);
        out.Zeros(80);
        // The shininess, which comes after the block of zeros and not right behind the colours.
        out.F32(12.0f);
        out.Zeros(4);
        WriteGeometry(out, mesh);
        for (const Vertex& v : mesh.vertices) {
            out.I32(static_cast<std::int32_t>(v.influences.size()));
            // Two loops, because this layout keeps bones and weights apart: two influences give 2,
            // bone, bone, weight, weight.
            for (const Influence& influence : v.influences)
                out.I32(influence.bone);
            for (const Influence& influence : v.influences)
                out.F32(influence.weight);
        }
    }
    out.Save(path);
}

// Bone influences are not written, so a mesh bound to bones loses its binding here. An empty list
// gives a file holding only the count 0.
void WriteLevelScene(const std::filesystem::path& path, const std::vector<SceneryPiece>& objects)
{
    BinaryWriter out;
    out.U32(static_cast<std::uint32_t>(objects.size()));
    for (const SceneryPiece& object : objects) {
        CheckMesh(object.mesh);
        out.U32(static_cast<std::uint32_t>(object.mesh.vertices.size()));
        out.U32(static_cast<std::uint32_t>(object.mesh.indices.size()));
        WriteMatrix(out, M4{});
        out.FixedText(object.texturePath, 256);
        WriteGeometry(out, object.mesh);
    }
    out.Save(path);
}

// Bones keep the order of the list, and the child numbers are written as they stand; the caller
// must see that they fit.
void WriteSkeleton(const std::filesystem::path& path, const std::vector<SkeletonFileBone>& bones)
{
    BinaryWriter out;
    out.U32(static_cast<std::uint32_t>(bones.size()));
    for (const SkeletonFileBone& bone : bones) {
        out.FixedText(bone.name, 128);
        WriteMatrix(out, bone.local);
        out.U32(static_cast<std::uint32_t>(bone.children.size()));
        for (int child : bone.children)
            out.U32(static_cast<std::uint32_t>(child));
    }
    out.Save(path);
}

// The keys are written in the order given, and their start times are not compared with each other
// or with the total time. Each key repeats its own matrix count.
void WriteAnimation(const std::filesystem::path& path, float totalTime, const std::vector<ClipKey>& keys)
{
    if (keys.empty())
        throw std::runtime_error("animation without keys");
    BinaryWriter out;
    out.F32(totalTime);
    out.U32(static_cast<std::uint32_t>(keys.size()));
    for (const ClipKey& key : keys) {
        out.F32(key.start);
        out.U32(static_cast<std::uint32_t>(key.locals.size()));
        for (const M4& m : key.locals)
            WriteMatrix(out, m);
    }
    out.Save(path);
}

void WriteCameraShots(const std::filesystem::path& path, const std::vector<CameraShot>& shots)
{
    BinaryWriter out;
    out.I32(static_cast<std::int32_t>(shots.size()));
    for (const CameraShot& shot : shots) {
        out.Zeros(8 * 4);
        // The file's order is direction, up, eye, while the struct begins with the eye. With the
        // zeros around them a shot takes 32 + 36 + 64 = 132 bytes.
        WriteVector(out, shot.direction);
        WriteVector(out, shot.up);
        WriteVector(out, shot.eye);
        out.Zeros(16 * 4);
    }
    out.Save(path);
}
