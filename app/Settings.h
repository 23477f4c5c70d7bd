#pragma once
// The game's one settings service: what the player chose, kept in
// $XDG_CONFIG_HOME/bardwyn/settings.ini (~/.config/bardwyn when XDG_CONFIG_HOME is unset).
//
//   [sound]    music_volume, effects_volume (0..1), audio_offset_ms, mixer_buffer (samples)
//   [display]  brightness (0..2), video_offset_ms, mode (fullscreen | desktop | window),
//              window_size (WxH), vsync (on | off), frame_cap (frames a second, 0 = none),
//              layout (4:3 | fill), subtitles (on | off: the narration's words over the cutscenes)
//   [play]     note_speed, left_handed (on | off)
//   [library]  folder (one line per song folder; the key repeats)
//   [controller GUID]  one section per controller, its keys are the controller set-up's own
//
// With no file every value is its default and the game runs as designed. The file is written
// (atomically) only when a value is stored, and only that value's line changes.
#include "app/SettingsDocument.h"
#include "rhythm/TimingOffsets.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class DisplayMode {
    ModeSwitch, // "fullscreen": the display switches to 800 by 600 (the designed behaviour)
    Desktop,    // "desktop": full screen at the desktop's own resolution, no mode switch
    Window,     // "window": an ordinary, resizable window
};

enum class LayoutFit {
    Bars,      // "4:3": the 2D layout keeps its shape, bars at the sides
    FillWidth, // "fill": the 2D layout is stretched to the window's width
};

struct WindowSize {
    int width = 800;
    int height = 600;
    bool operator==(const WindowSize&) const = default;
};

constexpr int kSmallestWindowSide = 320;
constexpr int kLargestWindowSide = 16384;
// "WxH" with both sides within the bounds above; nothing otherwise.
std::optional<WindowSize> ParseWindowSize(std::string_view text);

struct SettingsValues {
    float musicVolume = 1.0f;
    float effectsVolume = 0.35f;
    // How much later than it is mixed the player hears the music; judging moves by this.
    int audioOffsetMs = 0;
    int mixerBufferSamples = 1024;

    float brightness = 1.0f;
    // How much later than it is drawn the player sees the picture; drawn notes move by this.
    int videoOffsetMs = 0;
    DisplayMode display = DisplayMode::ModeSwitch;
    WindowSize windowSize;
    bool verticalSync = true;
    int frameCap = 0;
    LayoutFit layout = LayoutFit::Bars;
    bool subtitles = false; // the cutscenes show pictures only unless the player asks for the words

    float noteSpeed = 1.0f; // multiplies the board's scroll speed
    bool leftHanded = false;

    std::vector<std::string> libraryFolders;
};

// The song timing the values' offsets give.
inline TimingOffsets TimingOffsetsOf(const SettingsValues& values)
{
    return {static_cast<double>(values.audioOffsetMs), static_cast<double>(values.videoOffsetMs)};
}

using SettingsEntries = std::vector<std::pair<std::string, std::string>>;

class CSettings {
public:
    static CSettings& Instance();

    // $XDG_CONFIG_HOME/bardwyn/settings.ini, or ~/.config/bardwyn/settings.ini; empty when
    // neither variable is set.
    static std::string DefaultPath();

    // Reads path. A missing file gives the defaults; a value that does not parse or is out of
    // its range gives its default and one line on standard error naming the key. When the
    // file's folder cannot be written, says so once: this run's changes are then not kept.
    void Load(const std::string& path);
    // The defaults, kept in memory only (no file): what the game has before Load.
    void Reset();

    const SettingsValues& Values() const { return values; }
    const std::string& Path() const { return path; }

    // Takes changed as the player's choice: every value that differs from the current one is
    // written to the file at once. False when the file could not be written (said once on
    // standard error); the values hold for this run all the same.
    bool Store(const SettingsValues& changed);
    // Values for this run only (the command line): never written to the file.
    void Override(const SettingsValues& forThisRun) { values = forThisRun; }

    // The [controller GUID] sections: the GUIDs in file order, one profile's entries, and
    // storing a profile (its section then holds exactly these entries).
    std::vector<std::string> ControllerGuids() const;
    SettingsEntries ControllerProfile(std::string_view guid) const;
    bool StoreControllerProfile(std::string_view guid, const SettingsEntries& entries);

private:
    SettingsValues values;
    CSettingsDocument document;
    std::string path;
    bool saidUnwritable = false;

    bool Save();
    void SayUnwritable();
};
