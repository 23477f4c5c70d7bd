/*
 * Looks up, for each fighter, the paths of its files and the playback speeds of its clips.
 */
#include "visual/Fighters.h"

namespace {
// Clips are named after the fighter, mesh and texture after the mesh: Mervin's idle is
// Mervin_Idle.anim, his mesh KZ_Wizard.m3d.
FighterFiles Files(const std::string& name, const std::string& mesh, const std::string& skeleton)
{
    const std::string clips = "Assets/Model/Characters/Animations/" + name;
    return {"Assets/Model/Characters/" + mesh + ".m3d",
            "Assets/Images/Textures/" + mesh + "_Texture.tga",
            "Assets/Model/Characters/" + skeleton + ".skel",
            clips + "_Idle.anim",
            clips + "_Attack.anim",
            clips + "_Hurt.anim",
            clips + "_Death.anim"};
}
} // namespace

FighterFiles FilesOf(Fighter fighter)
{
    switch (fighter) {
    case Fighter::Wedge: return Files("Wedge", "KZ_Wedge", "KZ_Humanoid");
    case Fighter::Mervin: return Files("Mervin", "KZ_Wizard", "KZ_Humanoid");
    case Fighter::Drunkard: return Files("Drunkard", "KZ_Drunkard", "KZ_Humanoid");
    case Fighter::Phantom: return Files("Phantom", "KZ_Phantom", "KZ_Humanoid");
    case Fighter::Dragon: return Files("Dragon", "KZ_Dragon", "KZ_Dragon");
    }
    // Reached only with a value outside the enum. Without a default label, compilers can warn
    // about a fighter that has no case.
    return {};
}

ClipSpeeds SpeedsOf(Fighter fighter)
{
    switch (fighter) {
    case Fighter::Wedge: return {0.5f, 2.0f, 0.5f, 1.0f};
    case Fighter::Mervin: return {1.5f, 2.0f, 0.5f, 1.0f};
    // Drunkard, Phantom and Dragon share these.
    default: return {0.7f, 1.0f, 0.5f, 0.5f};
    }
}
