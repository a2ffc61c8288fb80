// What a backend gives the test mode beyond the page-test API (platform/testing/):
// the tick that drives the script, the foreground window and the picture of the screen.
// Defined by platform/qt/qt_test_mode.cpp and platform/win32/win32_test_mode.cpp. Every
// call runs on the user-interface thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/test_mode/script_runner.h"
#include "platform/testing/test_harness.h"

namespace platform::test_mode {

std::unique_ptr<ScriptDriver> MakeBackendScriptDriver();

// Calls `tick` every few milliseconds on the user-interface thread from whichever
// message loop runs (a modal dialog's, a message box's, PumpMessages), for as long as
// the program runs. Ticks come only when no other message waits, as a user's next step
// comes after the program has drawn what the last one did.
void StartBackendTicks(std::function<void()> tick);

// For a driver over the page-test API (harness_script_driver.h): whether the dialog's
// window is the one in front and the title of that one, and the screen (or, where there
// is none, the innermost modal dialog) as a PNG file.
bool IsDialogInFront(Dialog& dialog);
// The key pressed and released as the keyboard gives it; false when it cannot reach the
// dialog (another window is in front).
bool PressKeyAsKeyboard(Dialog& dialog, testing::Key key);
std::string FrontWindowTitle();
bool SaveScreenPicture(const std::string& path);

}  // namespace platform::test_mode
