// Loading and saving the settings of the run. They live in the user's settings storage
// (platform/settings_storage.h: the registry on Windows, a settings file elsewhere); a
// failure to open it or write a value ends the program through FatalError.
#pragma once

#include "hrefwise/shell/settings.h"

namespace platform {
class SettingsStorage;
}

namespace hrefwise::shell {

// Fills CurrentSettings from the settings storage; values that cannot be read take their
// defaults. Called once at frame start, before the pages exist.
void LoadSettings();

// Takes the live states from the pages' controls and writes all 23 values. Called on
// Exit and on the close request.
void SaveSettings();

// The parts of the two above, apart from the storage's location and the pages.
Settings ReadSettings(const platform::SettingsStorage& store);
// The option controls of the three setup pages as they stand; the values of pages that
// do not exist are taken from `fallback`.
Settings LiveSettings(const Settings& fallback);

}  // namespace hrefwise::shell
