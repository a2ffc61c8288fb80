#include <windows.h>

#include <stdlib.h>

#include "platform/testing/test_environment.h"

namespace platform::testing {

void SetEnvironmentValue(const std::string& name, const std::string& value) {
  _putenv_s(name.c_str(), value.c_str());
}

void UnsetEnvironmentValue(const std::string& name) {
  _putenv_s(name.c_str(), "");  // an empty value removes the variable
}

int CurrentProcessId() {
  return static_cast<int>(GetCurrentProcessId());
}

void UseSettingsFolder(const std::string&) {
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Hrefwise");
}

}  // namespace platform::testing
