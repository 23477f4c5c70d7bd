/*
 * Keeps the settings in two forms: typed values for the game and a line document for the file.
 * Load parses the file into the document, then lets each row of kFields read its own key into the
 * values. Store goes the other way: rows whose written text changed are set in the document, which
 * Save then writes out whole. Library folders and controller sections are handled beside the
 * table, because their keys repeat or are not fixed. Load or Reset must come before the values are
 * relied on as those of a given file.
 */
#include "app/Settings.h"

#include "platform/FileSystem.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <type_traits>

namespace {

constexpr size_t kLargestFile = 1u << 20;
// The blank at the end belongs to the prefix: "controller 03ab" gives the GUID "03ab", while a
// section named just "controller" does not match.
constexpr std::string_view kControllerPrefix = "controller ";
// Parsed as the document when there is no file yet, so these lines head the file from its first
// save on.
constexpr const char* kNewFileHeader = "# Bardwyn settings: \"key = value\" lines; '#' starts a comment.\n"
                                       "# A key the game does not know is kept as it is.\n";

// One "key = value" of the file: reads its text into the values (false: the text is not a
// valid value, the values stay as they were) and writes the values' text.
struct Field {
    const char* section;
    const char* key;
    bool (*read)(std::string_view text, SettingsValues& values);
    std::string (*write)(const SettingsValues& values);
};

// Low and High in hundredths (not every compiler takes a float as a template argument).
template <auto Member, int Low, int High>
bool ReadNumber(std::string_view text, SettingsValues& values)
{
    float number = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be used up, so "0.5x" is refused. The range test is written as a
    // negation because from_chars also reads "nan", for which every comparison is false. With Low
    // 25 and High 400 the value may run from 0.25 to 4.
    if (error != std::errc() || end != text.data() + text.size() || !(number >= Low / 100.0f && number <= High / 100.0f))
        return false;
    values.*Member = number;
    return true;
}

template <auto Member>
std::string WriteNumber(const SettingsValues& values)
{
    char text[32];
    // Three significant digits: 0.35 gives "0.35" and 0.12345 gives "0.123". Store compares these
    // texts, so a smaller change does not reach the file.
    std::snprintf(text, sizeof text, "%.3g", static_cast<double>(values.*Member));
    return text;
}

template <auto Member, int Low, int High>
bool ReadInteger(std::string_view text, SettingsValues& values)
{
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars takes a minus but no plus sign or leading blank, so "-20" is read and "+20" is
    // refused.
    if (error != std::errc() || end != text.data() + text.size() || number < Low || number > High)
        return false;
    values.*Member = number;
    return true;
}

template <auto Member>
std::string WriteInteger(const SettingsValues& values) { return std::to_string(values.*Member); }

template <auto Member>
bool ReadSwitch(std::string_view text, SettingsValues& values)
{
    // The match is exact, case included: "On" is not valid. WriteSwitch writes just "on" or "off",
    // so a stored change replaces the other spellings.
    for (const char* on : {"on", "yes", "true", "1"})
        if (text == on) {
            values.*Member = true;
            return true;
        }
    for (const char* off : {"off", "no", "false", "0"})
        if (text == off) {
            values.*Member = false;
            return true;
        }
    return false;
}

template <auto Member>
std::string WriteSwitch(const SettingsValues& values) { return values.*Member ? "on" : "off"; }

// The mixer takes a power of two between 128 and 8192 samples.
bool ReadMixerBuffer(std::string_view text, SettingsValues& values)
{
    // Read into a scratch copy first, since a number can be in range and still be refused, and
    // values must then stay untouched. A power of two shares no bit with the number below it: 1024
    // & 1023 is 0, but 1000 & 999 is 992.
    SettingsValues read;
    if (!ReadInteger<&SettingsValues::mixerBufferSamples, 128, 8192>(text, read) ||
        (read.mixerBufferSamples & (read.mixerBufferSamples - 1)) != 0)
        return false;
    values.mixerBufferSamples = read.mixerBufferSamples;
    return true;
}

// The order must follow DisplayMode, as the position is cast to the enumeration: "desktop" is at
// 1, which is Desktop. The layout names follow LayoutFit in the same way.
constexpr const char* kDisplayNames[] = {"fullscreen", "desktop", "window"};
constexpr const char* kLayoutNames[] = {"4:3", "fill"};

// An enumeration written as its name, Names[i] naming the value i.
template <auto Member, const auto& Names>
bool ReadChoice(std::string_view text, SettingsValues& values)
{
    using Choice = std::remove_reference_t<decltype(values.*Member)>;
    for (size_t i = 0; i < std::size(Names); ++i)
        if (text == Names[i]) {
            values.*Member = static_cast<Choice>(i);
            return true;
        }
    return false;
}

// Indexes Names without a check, so every enumerator needs a name in the table.
template <auto Member, const auto& Names>
std::string WriteChoice(const SettingsValues& values) { return Names[static_cast<size_t>(values.*Member)]; }

bool ReadWindowSize(std::string_view text, SettingsValues& values)
{
    const auto size = ParseWindowSize(text);
    if (!size)
        return false;
    values.windowSize = *size;
    return true;
}

std::string WriteWindowSize(const SettingsValues& values)
{
    return std::to_string(values.windowSize.width) + "x" + std::to_string(values.windowSize.height);
}

using V = SettingsValues;
// Load and Store both walk this table, so a row is all a new single-value setting needs to be
// read, checked and saved. Bounds of ReadNumber are in hundredths, those of ReadInteger in the
// setting's own unit.
constexpr Field kFields[] = {
    {"sound", "music_volume", ReadNumber<&V::musicVolume, 0, 100>, WriteNumber<&V::musicVolume>},
    {"sound", "effects_volume", ReadNumber<&V::effectsVolume, 0, 100>, WriteNumber<&V::effectsVolume>},
    {"sound", "audio_offset_ms", ReadInteger<&V::audioOffsetMs, -1000, 1000>, WriteInteger<&V::audioOffsetMs>},
    {"sound", "mixer_buffer", ReadMixerBuffer, WriteInteger<&V::mixerBufferSamples>},
    {"display", "brightness", ReadNumber<&V::brightness, 0, 200>, WriteNumber<&V::brightness>},
    {"display", "video_offset_ms", ReadInteger<&V::videoOffsetMs, -1000, 1000>, WriteInteger<&V::videoOffsetMs>},
    {"display", "mode", ReadChoice<&V::display, kDisplayNames>, WriteChoice<&V::display, kDisplayNames>},
    {"display", "window_size", ReadWindowSize, WriteWindowSize},
    {"display", "vsync", ReadSwitch<&V::verticalSync>, WriteSwitch<&V::verticalSync>},
    {"display", "frame_cap", ReadInteger<&V::frameCap, 0, 1000>, WriteInteger<&V::frameCap>},
    {"display", "layout", ReadChoice<&V::layout, kLayoutNames>, WriteChoice<&V::layout, kLayoutNames>},
    {"display", "subtitles", ReadSwitch<&V::subtitles>, WriteSwitch<&V::subtitles>},
    {"play", "note_speed", ReadNumber<&V::noteSpeed, 25, 400>, WriteNumber<&V::noteSpeed>},
    {"play", "left_handed", ReadSwitch<&V::leftHanded>, WriteSwitch<&V::leftHanded>},
};

constexpr const char* kLibrarySection = "library";
constexpr const char* kLibraryKey = "folder";

// Empty both for a bare file name and for a path straight under the root, such as "/settings.ini";
// FolderWritable tells the two apart by the path's first character.
std::string ParentFolder(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Whether a file can be created or replaced in path's folder (or in the nearest folder above
// it that exists, where the missing ones would be made).
bool FolderWritable(const std::string& path)
{
    std::string folder = ParentFolder(path);
    // Each turn cuts one name off the end, so the walk ends at an existing folder or at the empty
    // string. "/a/b/settings.ini" tries "/a/b", then "/a", then falls back to "/".
    while (!folder.empty() && !platform::IsFolder(folder))
        folder = ParentFolder(folder);
    return platform::CanWriteIn(folder.empty() ? (path.starts_with('/') ? "/" : ".") : folder);
}

} // namespace

std::optional<WindowSize> ParseWindowSize(std::string_view text)
{
    // Split at the first 'x': "800x600" gives 800 and 600. In "800x600x2" the second part is
    // "600x2", which is refused because its number does not reach the end.
    const size_t x = text.find('x');
    if (x == std::string_view::npos)
        return std::nullopt;
    WindowSize size;
    const auto parse = [](std::string_view part, int& number) {
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), number);
        return error == std::errc() && end == part.data() + part.size() && !part.empty() && number >= kSmallestWindowSide &&
               number <= kLargestWindowSide;
    };
    if (!parse(text.substr(0, x), size.width) || !parse(text.substr(x + 1), size.height))
        return std::nullopt;
    return size;
}

CSettings& CSettings::Instance()
{
    static CSettings settings;
    return settings;
}

std::string CSettings::DefaultPath()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is passed over in favour of HOME, so the file does not depend on
    // the folder the game was started from.
    if (config && config[0] == '/')
        return std::string(config) + "/bardwyn/settings.ini";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0')
        return std::string(home) + "/.config/bardwyn/settings.ini";
    return {};
}

// Clearing the path is what makes the settings memory-only, since Save writes nothing without one.
// Clearing the flag lets the next Load report its own file.
void CSettings::Reset()
{
    values = SettingsValues();
    document = CSettingsDocument();
    path.clear();
    saidUnwritable = false;
}

void CSettings::Load(const std::string& file)
{
    // The defaults must be in place before the fields are read: a reader that refuses its text
    // leaves the value alone, and a missing key is not read at all.
    Reset();
    path = file;
    std::vector<unsigned char> bytes;
    if (platform::ReadWholeFile(path, bytes, kLargestFile))
        document = CSettingsDocument::Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    else if (platform::IsFile(path))
        std::fprintf(stderr, "bardwyn: cannot read %s; the settings are the defaults\n", path.c_str());
    else
        document = CSettingsDocument::Parse(kNewFileHeader);
    // Refused text is only reported; the document keeps the player's line until Store sets that
    // key.
    for (const Field& field : kFields) {
        const std::string* text = document.Find(field.section, field.key);
        if (text && !field.read(*text, values))
            std::fprintf(stderr, "bardwyn: %s: [%s] %s = \"%s\" is not valid; the default %s is used\n", path.c_str(),
                         field.section, field.key, text->c_str(), field.write(SettingsValues()).c_str());
    }
    values.libraryFolders = document.FindAll(kLibrarySection, kLibraryKey);
    if (!FolderWritable(path))
        SayUnwritable();
}

// Load and Save share the flag, so a folder already reported by Load is not reported again at each
// failed save.
void CSettings::SayUnwritable()
{
    if (saidUnwritable)
        return;
    saidUnwritable = true;
    std::fprintf(stderr, "bardwyn: cannot write %s; settings changed in this run are not kept\n", path.c_str());
}

bool CSettings::Save()
{
    // Having no file to write is not a failure, so Store succeeds in memory-only use.
    if (path.empty())
        return true;
    const std::string text = document.Text();
    const std::string folder = ParentFolder(path);
    const bool saved = (folder.empty() || platform::MakeFolders(folder)) &&
                       platform::WriteFileAtomically(path, text.data(), text.size());
    if (!saved)
        SayUnwritable();
    return saved;
}

bool CSettings::Store(const SettingsValues& changed)
{
    bool differs = false;
    for (const Field& field : kFields) {
        // The comparison is with the values in force, overrides included. A value set by Override
        // and passed back unchanged therefore stays out of the file, even when another setting is
        // saved.
        const std::string text = field.write(changed);
        if (text != field.write(values)) {
            document.Set(field.section, field.key, text);
            differs = true;
        }
    }
    if (changed.libraryFolders != values.libraryFolders) {
        document.SetAll(kLibrarySection, kLibraryKey, changed.libraryFolders);
        differs = true;
    }
    // Assigned before saving, so the choice holds when the write fails. The document keeps the
    // change too, and the next successful save carries it.
    values = changed;
    return !differs || Save();
}

std::vector<std::string> CSettings::ControllerGuids() const
{
    std::vector<std::string> guids;
    for (const std::string& section : document.SectionsStartingWith(kControllerPrefix))
        guids.push_back(section.substr(kControllerPrefix.size()));
    return guids;
}

SettingsEntries CSettings::ControllerProfile(std::string_view guid) const
{
    return document.Entries(std::string(kControllerPrefix) + std::string(guid));
}

bool CSettings::StoreControllerProfile(std::string_view guid, const SettingsEntries& entries)
{
    // No comparison here: every call rewrites the section and saves, even when the entries are the
    // same. The typed values are not touched.
    document.ReplaceSection(std::string(kControllerPrefix) + std::string(guid), entries);
    return Save();
}
