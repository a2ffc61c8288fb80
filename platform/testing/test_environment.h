// What tests change around the program, the same call on every system: environment
// variables, the process id, and where the user's settings are kept.
#pragma once

#include <string>

namespace platform::testing {

void SetEnvironmentValue(const std::string& name, const std::string& value);
void UnsetEnvironmentValue(const std::string& name);
int CurrentProcessId();

// Gives the program the user settings of `folder` for the rest of the test, never the
// user's own: fresh for a new folder, those saved before for one used again. POSIX: the
// settings file of `folder` (its "Hrefwise/settings.ini", through XDG_CONFIG_HOME).
// Windows, where the settings are values of a registry key: a key of this process's
// own for `folder` under HKEY_CURRENT_USER\Software, deleted when the process ends.
void UseSettingsFolder(const std::string& folder);

}  // namespace platform::testing
