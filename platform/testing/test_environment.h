// What tests change around the program, the same call on every system: environment
// variables, the process id, and where the user's settings are kept.
#pragma once

#include <string>

namespace platform::testing {

void SetEnvironmentValue(const std::string& name, const std::string& value);
void UnsetEnvironmentValue(const std::string& name);
int CurrentProcessId();

// Gives the program fresh user settings for the rest of the test. POSIX: the settings
// file of `folder` (its "Hrefwise/settings.ini", through XDG_CONFIG_HOME). Windows, where
// the settings are values of the user's registry key: the key emptied (`folder` unused),
// so the test programs that use this must not run side by side in one Wine prefix.
void UseSettingsFolder(const std::string& folder);

}  // namespace platform::testing
