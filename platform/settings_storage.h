// Where the wizard's options persist between runs: named unsigned 32-bit values in a
// store of the user's own. On Windows the store is the registry key
// "Software\Hrefwise" under HKEY_CURRENT_USER (REG_DWORD values); elsewhere it is the
// per-user settings file (settings_file.h).
//
// A backend-neutral part of the platform: each build links exactly one definition of
// UserSettingsStorage (user_settings_posix.cpp or user_settings_win32.cpp). Called on the
// user-interface thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class SettingsResult {
  Ok,
  FolderFailed,  // the store could not be opened or created ("unable to open the key")
  FileFailed,    // a value could not be written ("unable to set a value")
};

class SettingsStorage {
 public:
  virtual ~SettingsStorage() = default;

  // Opens the store, creating it when it is missing, and reads what it holds. A store
  // that exists but cannot be read leaves every value missing. FolderFailed when it can
  // be neither opened nor created.
  virtual SettingsResult Open() = 0;

  // The value of `name` (exact case), or nullopt when it is missing or unreadable.
  virtual std::optional<std::uint32_t> Read(std::string_view name) const = 0;
  // Sets the value kept in memory; Save writes it.
  virtual void Set(std::string_view name, std::uint32_t value) = 0;

  // Writes the values set, in the order they were first set. FolderFailed when the store
  // cannot be opened, FileFailed at the first value that cannot be written.
  virtual SettingsResult Save() = 0;

  // The store for a message to whoever has to mend it ("settings file /home/me/...").
  virtual std::string Location() const = 0;
  // Why the last Open or Save failed, in the system's words ("Permission denied"); empty
  // after a success.
  virtual std::string FailureReason() const = 0;
};

// The current user's store on this platform.
std::unique_ptr<SettingsStorage> UserSettingsStorage();

}  // namespace platform
