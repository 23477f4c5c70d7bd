#pragma once
// Writes a cutscene script: the pictures in turn, the narration started with the first one,
// and the camera drifting from pose to pose in small steps whose waits add up to each
// scene's share of the narration.
#include "story/Narration.h"
#include "story/StorySource.h"

#include <string>

namespace story {

// True when the picture (8 by 6 units, 7.4 units in front of the resting eye, seen through a
// 45-degree vertical field of view at 4:3) fills the whole screen from this pose.
bool PoseFillsScreen(const CameraPose& pose);

// The script's text, one command a line. Throws std::runtime_error when a pose of the story
// would show the screen's edge past the picture.
std::string BuildCutsceneScript(const StorySource& story, const NarrationTiming& timing);

} // namespace story
