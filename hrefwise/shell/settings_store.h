// Loading and saving the settings of the run. They live in the per-user settings file
// (platform/settings_file.h); a failure to create its folder or write it ends the
// program through FatalError, as a registry failure did.
#pragma once

#include "hrefwise/shell/settings.h"

namespace platform {
class SettingsFile;
}

namespace hrefwise::shell {

// Fills CurrentSettings from the settings file; values that cannot be read take their
// defaults. Called once at frame start, before the pages exist.
void LoadSettings();

// Takes the live states from the pages' controls and writes all 22 values. Called on
// Exit and on the close request.
void SaveSettings();

// The parts of the two above, apart from the file's location and the pages.
Settings ReadSettings(const platform::SettingsFile& file);
// The option controls of the three setup pages as they stand; the values of pages that
// do not exist are taken from `fallback`.
Settings LiveSettings(const Settings& fallback);

}  // namespace hrefwise::shell
