#pragma once
// The subtitles of a narration, written beside its sound: one line of text a line,
// "START END words", the times in seconds from the sound's first sample. A line stays up a
// little after its last word, until the next one begins at the latest.
#include "story/Narration.h"

#include <filesystem>
#include <string>

namespace story {

// "Assets/Sounds/SoundFX/BardwynAct1.wav" -> "Assets/Sounds/SoundFX/BardwynAct1.subtitles"
std::filesystem::path SubtitlePath(const std::filesystem::path& soundPath);

// The table's text. Throws std::runtime_error when a line holds a character the game's font
// cannot show or an end of line.
std::string BuildSubtitleTable(const NarrationTiming& timing);

} // namespace story
