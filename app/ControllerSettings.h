#pragma once
// Controller profiles kept in the settings file: one [controller GUID] section per device
// kind (the keyboard's is [controller keyboard]), holding the device's name and one entry per
// action, as the Controls page saved them.
#include "input/ControllerProfile.h"

#include <optional>
#include <string>

class CSettings;

// The profile saved for a device of that GUID and name; nothing when there is none (or it
// was saved for a device of another name). A value that does not parse leaves its action
// unbound, with one line on standard error.
std::optional<ControllerProfile> SavedControllerProfile(const CSettings& settings, const std::string& guid, const std::string& name);
// Writes the profile into the device's section; false when the file could not be written.
bool SaveControllerProfile(CSettings& settings, const std::string& guid, const std::string& name, const ControllerProfile& profile);
