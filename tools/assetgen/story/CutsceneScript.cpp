#include "story/CutsceneScript.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace story {
namespace {

constexpr float kPictureHalfWidth = 4.0f;
constexpr float kPictureHalfHeight = 3.0f;
constexpr float kRestingDistance = 7.4f;      // eye at z = 1.9, picture at z = -5.5
constexpr float kHalfFieldTangent = 0.41421356f; // tan(22.5 degrees)
constexpr float kAspect = 4.0f / 3.0f;

// The camera drifts in small steps, each one move and one wait. Every command costs a frame
// on top of the waits, which makes the pictures trail the narration by about 1.5 frames a
// step (2.5 % at 60 frames a second, next to nothing at the game's usual hundreds), so the
// steps are few and move one axis at a time.
constexpr double kStepsPerSecond = 2.0;
constexpr double kFinalHold = 1.5;      // the last picture stays after the narration has ended

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

class ScriptWriter {
public:
    explicit ScriptWriter(CameraPose pose) : pose_(pose) {}

    void Command(const std::string& command, const std::string& argument = "")
    {
        text_ += argument.empty() ? command + "\n" : command + " " + argument + "\n";
    }

    // Moves the eye by the change of pose. The eye's sideways axis is up x direction, which
    // points to -x, so a move to the right is a negative HorzSet.
    void MoveTo(const CameraPose& target)
    {
        Move("ZoomSet", target.zoom - pose_.zoom);
        Move("HorzSet", -(target.x - pose_.x));
        Move("VertSet", target.y - pose_.y);
        pose_ = target;
    }

    // Drifts to `target` over `seconds`. The changing axes take turns, each step moving one
    // of them to where it should be by then and the last step all of them; positions are
    // rounded as printed, so the moves add up to the target exactly.
    void Drift(const CameraPose& target, double seconds)
    {
        const CameraPose from = pose_;
        std::vector<float CameraPose::*> axes;
        for (float CameraPose::*axis : {&CameraPose::zoom, &CameraPose::x, &CameraPose::y})
            if (target.*axis != from.*axis)
                axes.push_back(axis);
        if (axes.empty()) {
            Command("Wait", Number(seconds));
            return;
        }
        const int steps = std::max(1, static_cast<int>(std::lround(seconds * kStepsPerSecond)));
        for (int i = 1; i <= steps; ++i) {
            CameraPose next = pose_;
            for (size_t a = 0; a < axes.size(); ++a)
                if (i == steps || (i - 1) % static_cast<int>(axes.size()) == static_cast<int>(a)) {
                    float CameraPose::*axis = axes[a];
                    next.*axis = Rounded(from.*axis + (target.*axis - from.*axis) * i / steps);
                }
            MoveTo(next);
            Command("Wait", Number(seconds / steps));
        }
    }

    const std::string& Text() const { return text_; }

private:
    static float Rounded(float value) { return std::round(value * 10000.0f) / 10000.0f; }

    void Move(const char* command, float distance)
    {
        if (std::abs(distance) >= 0.00005f)
            Command(command, Number(distance));
    }

    CameraPose pose_;
    std::string text_;
};

} // namespace

bool PoseFillsScreen(const CameraPose& pose)
{
    const float halfHeight = (kRestingDistance - pose.zoom) * kHalfFieldTangent;
    return pose.zoom < kRestingDistance && std::abs(pose.x) + halfHeight * kAspect <= kPictureHalfWidth &&
           std::abs(pose.y) + halfHeight <= kPictureHalfHeight;
}

std::string BuildCutsceneScript(const StorySource& story, const NarrationTiming& timing)
{
    if (timing.sceneSeconds.size() != story.scenes.size())
        throw std::runtime_error(story.scriptPath + ": narration and scenes disagree");
    if (!PoseFillsScreen(story.start))
        throw std::runtime_error(story.scriptPath + ": the start pose shows the picture's edge");
    ScriptWriter script(CameraPose{});
    script.MoveTo(story.start);
    for (size_t i = 0; i < story.scenes.size(); ++i) {
        const Scene& scene = story.scenes[i];
        if (!PoseFillsScreen(scene.camera))
            throw std::runtime_error(story.scriptPath + ": the pose of " + scene.picture + " shows the picture's edge");
        script.Command("LoadTexture", PicturePath(scene.picture));
        if (i == 0)
            script.Command(story.playCommand);
        const bool last = i + 1 == story.scenes.size();
        script.Drift(scene.camera, timing.sceneSeconds[i]);
        if (last)
            script.Command("Wait", Number(kFinalHold));
    }
    script.Command(story.endCommand);
    return script.Text();
}

} // namespace story
