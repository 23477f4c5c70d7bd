/*
 * Parses a story text line by line into a StorySource, the first word of a line choosing what the
 * rest means. The last scene in the list is the current one: a scene line appends it, and the
 * camera and say lines that follow fill it in. Completeness is checked once the whole text is
 * read, so a mistake throws and no half-filled story is returned.
 */
#include "story/StorySource.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace story {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, int line, const std::string& what)
{
    throw std::runtime_error(path.filename().string() + ":" + std::to_string(line) + ": " + what);
}

// "zoom Z x X y Y", each key optional; the pose keeps the values not given.
CameraPose ReadPose(std::istringstream& words, CameraPose pose, const std::filesystem::path& path, int line)
{
    std::string key;
    // The pose came in by value, so keys left out keep what the caller passed: {1, 0.5, 0} with
    // "zoom 2" becomes {2, 0.5, 0}.
    while (words >> key) {
        float value = 0;
        if (!(words >> value))
            Fail(path, line, "camera value missing after " + key);
        if (key == "zoom")
            pose.zoom = value;
        else if (key == "x")
            pose.x = value;
        else if (key == "y")
            pose.y = value;
        else
            Fail(path, line, "unknown camera key " + key);
    }
    return pose;
}

std::string RestOfLine(std::istringstream& words)
{
    std::string rest;
    std::getline(words >> std::ws, rest);
    // Reading splits at \n only, so a text with \r\n endings leaves a \r here that would otherwise
    // end up in paths and spoken lines.
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\r'))
        rest.pop_back();
    return rest;
}

} // namespace

StorySource ReadStorySource(const std::filesystem::path& path)
{
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("cannot open " + path.string());
    StorySource story;
    std::string text;
    int line = 0;
    while (std::getline(file, text)) {
        ++line;
        std::istringstream words(text);
        std::string keyword;
        // The read is tested first, so keyword[0] is not touched on a blank line. A # further
        // along a line is ordinary text.
        if (!(words >> keyword) || keyword[0] == '#')
            continue;
        if (keyword == "script")
            story.scriptPath = RestOfLine(words);
        else if (keyword == "sound")
            story.soundPath = RestOfLine(words);
        else if (keyword == "play")
            story.playCommand = RestOfLine(words);
        else if (keyword == "end")
            story.endCommand = RestOfLine(words);
        else if (keyword == "start")
            story.start = ReadPose(words, story.start, path, line);
        else if (keyword == "scene") {
            Scene scene;
            scene.picture = RestOfLine(words);
            // Copying the previous end pose makes a scene without a camera line hold still. The
            // start line must therefore come before the first scene, which copies it here.
            scene.camera = story.scenes.empty() ? story.start : story.scenes.back().camera;
            story.scenes.push_back(scene);
        } else if (keyword == "camera" || keyword == "say") {
            if (story.scenes.empty())
                Fail(path, line, keyword + " before the first scene");
            Scene& scene = story.scenes.back();
            // A say with no words adds nothing, so a scene with only such lines fails the check at
            // the end.
            if (keyword == "camera")
                scene.camera = ReadPose(words, scene.camera, path, line);
            else if (const std::string said = RestOfLine(words); !said.empty())
                scene.lines.push_back(said);
        } else
            Fail(path, line, "unknown keyword " + keyword);
    }
    // Checked after the loop so these keywords may come in any order; the line reported is then
    // the last one read.
    if (story.scriptPath.empty() || story.soundPath.empty() || story.playCommand.empty() || story.endCommand.empty())
        Fail(path, line, "script, sound, play and end are all needed");
    if (story.scenes.empty())
        Fail(path, line, "no scene");
    // RestOfLine keeps inner blanks, so a two-word id arrives whole and is refused here.
    for (const Scene& scene : story.scenes)
        if (scene.picture.empty() || scene.picture.find_first_of(" \t") != std::string::npos)
            Fail(path, line, "a picture id must be one word");
        else if (scene.lines.empty())
            Fail(path, line, "scene " + scene.picture + " has nothing to say");
    return story;
}

std::vector<StorySource> ReadStorySources(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".story")
            files.push_back(entry.path());
    // Directory iteration has no specified order; sorting makes the result the same on every run.
    std::sort(files.begin(), files.end());
    std::vector<StorySource> stories;
    for (const auto& file : files)
        stories.push_back(ReadStorySource(file));
    return stories;
}

std::string PicturePath(const std::string& pictureId) { return "Assets/Images/Cutscenes/" + pictureId + ".tga"; }

} // namespace story
