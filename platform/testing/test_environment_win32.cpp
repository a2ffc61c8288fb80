#include <windows.h>

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

#include "platform/registry_settings.h"
#include "platform/testing/test_environment.h"

namespace platform::testing {
namespace {

// A test process keeps its settings under a key of its own, HKCU\Software\HrefwiseTest-
// <process id>, with one subkey per settings folder (as each folder has its own settings
// file on POSIX), so that no test reads or changes the user's "Software\Hrefwise". The
// key goes when the process ends.
std::string ProcessKey() {
  return "Software\\HrefwiseTest-" + std::to_string(GetCurrentProcessId());
}

std::wstring Wide(const std::string& ascii) {
  return std::wstring(ascii.begin(), ascii.end());
}

void DeleteProcessKey() {
  RegDeleteTreeW(HKEY_CURRENT_USER, Wide(ProcessKey()).c_str());
}

// A key name for a folder's path, which may be longer than a key name and hold '\'.
std::string FolderKeyName(const std::string& folder) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const char c : folder) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  char name[17];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
  return name;
}

}  // namespace

void SetEnvironmentValue(const std::string& name, const std::string& value) {
  _putenv_s(name.c_str(), value.c_str());
}

void UnsetEnvironmentValue(const std::string& name) {
  _putenv_s(name.c_str(), "");  // an empty value removes the variable
}

int CurrentProcessId() {
  return static_cast<int>(GetCurrentProcessId());
}

void UseSettingsFolder(const std::string& folder) {
  static const bool deletedAtExit = std::atexit(DeleteProcessKey) == 0;
  (void)deletedAtExit;
  static std::set<std::string> used;
  const std::string key = ProcessKey() + "\\" + FolderKeyName(folder);
  if (used.insert(folder).second) {
    // What an earlier process of the same id left there is not this test's.
    RegDeleteTreeW(HKEY_CURRENT_USER, Wide(key).c_str());
  }
  platform::UseUserSettingsKey(key);
}

}  // namespace platform::testing
