// The pixels of a window as drawn, read back from its device context (frame included),
// for the page-test API's captures and the test mode's pictures of the screen (the
// desktop window: every program's windows as they are on the screen).
#pragma once

#include "platform/win32/windows_api.h"

#include <optional>

#include "platform/testing/test_harness.h"

namespace platform::testing {

// Paints what is due first. nullopt for a window that has no size or cannot be read.
std::optional<Capture> CaptureWindow(HWND window);

}  // namespace platform::testing
