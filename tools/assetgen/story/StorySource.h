#pragma once
// A story source (data-src/story/*.story): one cutscene, its narration sound and its scenes.
// The format is described at the top of data-src/story/Act1.story.
#include <filesystem>
#include <string>
#include <vector>

namespace story {

// Where the cutscene camera looks: how far it has moved towards the picture, and the eye's
// offset across it (x to the right, y up), in the picture's units (the picture is 8 by 6).
struct CameraPose {
    float zoom = 0;
    float x = 0;
    float y = 0;
};

struct Scene {
    std::string picture;   // picture id; the file is PicturePath(picture)
    CameraPose camera;     // pose at the end of the scene (it starts where the last one ended)
    std::vector<std::string> lines; // what the storyteller says over it, one say line each
};

struct StorySource {
    std::string scriptPath;   // cutscene script, relative to the data folder
    std::string soundPath;    // narration sound it plays
    std::string playCommand;  // "PlayAct1" .. "PlayFinale"
    std::string endCommand;   // "End" or "EndFinal"
    CameraPose start;
    std::vector<Scene> scenes;
};

// Reads one story; throws std::runtime_error naming the file and line on a mistake.
StorySource ReadStorySource(const std::filesystem::path& path);

// Every story of the folder, in file-name order.
std::vector<StorySource> ReadStorySources(const std::filesystem::path& folder);

// "Assets/Images/Cutscenes/<id>.tga"
std::string PicturePath(const std::string& pictureId);

} // namespace story
