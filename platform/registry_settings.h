// The Windows settings storage at a key of one's choosing under HKEY_CURRENT_USER, for
// tests that must not touch the user's own "Software\Hrefwise" (UserSettingsStorage).
// Windows only (user_settings_win32.cpp).
#pragma once

#include <memory>
#include <string_view>

#include "platform/settings_storage.h"

namespace platform {

std::unique_ptr<SettingsStorage> RegistrySettingsAt(std::string_view keyPath);

}  // namespace platform
