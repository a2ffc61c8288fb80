// What a backend defines for the test mode (platform/win32/win32_script_driver.cpp,
// platform/qt/qt_script_driver.cpp). Both calls run on the user-interface thread.
#pragma once

#include <functional>
#include <memory>

#include "platform/test_mode/script_runner.h"

namespace platform::test_mode {

std::unique_ptr<ScriptDriver> MakeBackendScriptDriver();

// Calls `tick` every few milliseconds on the user-interface thread from whichever
// message loop runs (a modal dialog's, a message box's, PumpMessages), for as long as
// the program runs. Ticks come only when no other message waits, as a user's next step
// comes after the program has drawn what the last one did.
void StartBackendTicks(std::function<void()> tick);

}  // namespace platform::test_mode
