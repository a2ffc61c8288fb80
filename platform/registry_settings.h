// The Windows settings storage at a key of one's choosing under HKEY_CURRENT_USER, for
// tests that must not touch the user's own "Software\Hrefwise" (UserSettingsStorage).
// Windows only (user_settings_win32.cpp); called on the user-interface thread only.
#pragma once

#include <memory>
#include <string_view>

#include "platform/settings_storage.h"

namespace platform {

std::unique_ptr<SettingsStorage> RegistrySettingsAt(std::string_view keyPath);

// Points UserSettingsStorage at `keyPath` under HKEY_CURRENT_USER for the rest of the
// process, so that the program's own settings code runs against a key of the tests'
// (platform::testing::UseSettingsFolder). The programs never call it: theirs is
// "Software\Hrefwise".
void UseUserSettingsKey(std::string_view keyPath);

}  // namespace platform
