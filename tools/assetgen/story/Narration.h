#pragma once
// The storyteller: espeak-ng speaks each scene's text at build time; the parts are trimmed of
// espeak's own silence, joined with fixed pauses into one narration and written as a wav.
// The scene timings that come back are what the cutscene's waits are made of.
#include <filesystem>
#include <string>
#include <vector>

namespace story {

struct NarrationTiming {
    std::vector<double> sceneSeconds; // from one scene's first word to the next scene's (the last: to the end)
    double totalSeconds = 0;          // length of the sound file
};

// Throws std::runtime_error when espeak-ng is not installed or fails: a pack without its
// narrations is not a pack, so the build stops.
void RequireSpeechSynthesiser();

// Speaks the texts in order into `soundFile` (created with its folders). `scratchFolder`
// receives espeak-ng's intermediate files and is removed again.
NarrationTiming SpeakNarration(const std::vector<std::string>& sceneTexts, const std::filesystem::path& soundFile,
                               const std::filesystem::path& scratchFolder);

} // namespace story
