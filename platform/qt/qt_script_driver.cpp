// The test mode over Qt (platform/test_mode/backend.h): not built yet. A program
// started with a script here ends at once, its report saying so.
#include "platform/test_mode/backend.h"

namespace platform::test_mode {

std::unique_ptr<ScriptDriver> MakeBackendScriptDriver() {
  return nullptr;
}

void StartBackendTicks(std::function<void()> /*tick*/) {}

}  // namespace platform::test_mode
