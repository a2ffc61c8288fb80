/*
 * Changes the process's own environment through the C library; the settings folder is just one
 * more variable.
 */
#include <stdlib.h>
#include <unistd.h>

#include "platform/testing/test_environment.h"

namespace platform::testing {

void SetEnvironmentValue(const std::string& name, const std::string& value) {
  // The 1 lets a new value replace one already set.
  setenv(name.c_str(), value.c_str(), 1);
}

void UnsetEnvironmentValue(const std::string& name) {
  unsetenv(name.c_str());
}

int CurrentProcessId() {
  return static_cast<int>(getpid());
}

void UseSettingsFolder(const std::string& folder) {
  SetEnvironmentValue("XDG_CONFIG_HOME", folder);
}

}  // namespace platform::testing
