#pragma once
// A skinned, multi-material mesh read from a model file (".m3d" in the model layout; the
// scene mesh files share the extension but not the layout). Owned by the scene registry;
// placed in the world by model instances.
//
// Model file: a 76-byte header whose last 4 bytes hold the group count G (i32); then per
// group V, I (i32) and 4 bytes not used; a 300-byte material record; V positions, V normals
// (12 bytes each), V texture coordinates (u, v floats), I indices (u32); then per vertex n
// (i32), n bone indices (i32) and n weights (float).
#include "scene/Skinning.h"

#include <GL/gl.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

class CSkeleton;

struct ModelMaterial {
    std::string texturePath; // as stored; only the name after the last '/' is used
    float diffuse[4] = {};
    float ambient[4] = {};
    float specular[4] = {};
    float shininess = 0.0f;
};

struct ModelGroup {
    ModelMaterial material;
    GLuint texture = 0;
    std::vector<Vec3> positions; // bind pose
    std::vector<Vec3> skinned;   // what is drawn; rewritten by Skin
    std::vector<Vec3> normals;
    std::vector<float> texCoords; // u, v per vertex
    std::vector<uint32_t> indices;
    std::vector<VertexInfluence> influences;
};

class CModel {
public:
    static constexpr const char* kPhantomPath = "Assets/Model/Characters/KZ_Phantom.m3d";
    static constexpr const char* kWizardPath = "Assets/Model/Characters/KZ_Wizard.m3d";

    virtual ~CModel() = default;

    // Refuses a path whose extension is not exactly ".m3d", and a file that cannot be opened
    // (no message). Otherwise reads the groups and loads each group's texture through the
    // texture manager from "Assets/Images/Textures/" + the texture's file name. A damaged
    // file keeps the groups that are whole and returns false.
    bool Load(std::string_view path);
    // Reads the groups from the file's bytes, without textures; false when damaged.
    bool LoadFromMemory(std::span<const unsigned char> file);

    // Draws every group with the current model-view matrix: client-side vertex arrays, the
    // group's material and texture, blending on (the Phantom at alpha 0.5).
    void Draw() const;
    // Linear blend skinning of every group; both skeletons have the same bones in order.
    void Skin(CSkeleton& bindSkeleton, CSkeleton& animatedSkeleton);

    const std::string& Path() const { return path; }
    int GroupCount() const { return static_cast<int>(groups.size()); }
    std::vector<ModelGroup>& Groups() { return groups; }
    const std::vector<ModelGroup>& Groups() const { return groups; }

private:
    std::string path;
    std::vector<ModelGroup> groups;
};

// True when the text from the path's last '.' (searched from its end down to its second
// character) is exactly ".m3d".
bool HasModelExtension(std::string_view path);
