/*
 * Turns controller profiles into the text entries of a settings section and back, with the
 * device's name as one more entry beside the actions: saving puts it first, and loading checks it
 * and takes it out before parsing the rest.
 */
#include "app/ControllerSettings.h"

#include "app/Settings.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr char kNameKey[] = "name";

// A name as the settings file keeps it: without blanks at its ends.
std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    // Text of blanks alone becomes empty. For "  Pad 1 " the first kept position is 2 and the last
    // is 6, so 5 characters remain.
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t") - first + 1);
}
} // namespace

std::optional<ControllerProfile> SavedControllerProfile(const CSettings& settings, const std::string& guid, const std::string& name)
{
    const std::vector<std::string> guids = settings.ControllerGuids();
    if (guid.empty() || std::find(guids.begin(), guids.end(), guid) == guids.end())
        return std::nullopt;
    SettingsEntries entries = settings.ControllerProfile(guid);
    const auto named = std::find_if(entries.begin(), entries.end(), [](const auto& entry) { return entry.first == kNameKey; });
    if (named != entries.end()) {
        // The stored name was trimmed when saved, so the device's name is trimmed before
        // comparing. A section without a name entry is accepted for any device name.
        if (named->second != Trimmed(name))
            return std::nullopt;
        entries.erase(named);
    }
    std::vector<std::string> problems;
    ::ControllerProfile profile = ProfileFromEntries(entries, problems);
    for (const std::string& problem : problems)
        std::fprintf(stderr, "settings: [controller %s] %s is not a control; that action is left unbound\n", guid.c_str(),
                     problem.c_str());
    return profile;
}

bool SaveControllerProfile(CSettings& settings, const std::string& guid, const std::string& name, const ControllerProfile& profile)
{
    SettingsEntries entries{{kNameKey, Trimmed(name)}};
    for (auto& entry : ProfileToEntries(profile))
        entries.push_back(std::move(entry));
    return settings.StoreControllerProfile(guid, entries);
}
