#pragma once
// The files of each fighter, as the level information files name them.
#include <string>

struct FighterFiles {
    std::string mesh;     // scene mesh or model file
    std::string texture;  // the picture the mesh is drawn with
    std::string skeleton;
    std::string idle, attack, hurt, death;
};

enum class Fighter { Wedge, Mervin, Drunkard, Phantom, Dragon };

FighterFiles FilesOf(Fighter fighter);

// The playback speeds the battle gives each clip (it multiplies the time step by them).
struct ClipSpeeds {
    float idle, attack, hurt, death;
};
ClipSpeeds SpeedsOf(Fighter fighter);
