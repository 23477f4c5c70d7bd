#pragma once
// The storyteller: espeak-ng speaks each line of each scene at build time; the parts are
// trimmed of espeak's own silence, joined with fixed pauses into one narration and written as
// a wav. The scene timings that come back are what the cutscene's waits are made of, the line
// timings what its subtitles are shown by.
#include <filesystem>
#include <string>
#include <vector>

namespace story {

// One line as spoken: from its first word to its last, in seconds from the sound's start.
struct SpokenLine {
    std::string text;
    double start = 0;
    double end = 0;
};

struct NarrationTiming {
    std::vector<double> sceneSeconds; // from one scene's first word to the next scene's (the last: to the end)
    std::vector<SpokenLine> lines;    // every line of every scene, in order
    double totalSeconds = 0;          // length of the sound file
};

// Throws std::runtime_error when espeak-ng is not installed or fails: a pack without its
// narrations is not a pack, so the build stops.
void RequireSpeechSynthesiser();

// Speaks the scenes' lines in order into `soundFile` (created with its folders).
// `scratchFolder` receives espeak-ng's intermediate files and is removed again.
NarrationTiming SpeakNarration(const std::vector<std::vector<std::string>>& sceneLines, const std::filesystem::path& soundFile,
                               const std::filesystem::path& scratchFolder);

} // namespace story
