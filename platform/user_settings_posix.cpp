/*
 * Keeps the user's settings in a file, its path asked for anew on each call.
 */
#include "platform/settings_file.h"
#include "platform/settings_storage.h"

namespace platform {

std::unique_ptr<SettingsStorage> UserSettingsStorage() {
  return std::make_unique<SettingsFile>(SettingsFile::DefaultPath());
}

}  // namespace platform
