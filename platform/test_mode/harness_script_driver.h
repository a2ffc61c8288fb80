// The test mode's driver over the page-test API (platform/testing/test_harness.h): the
// same clicks, typing, selections and keys that the page tests use, with the backend's
// additions of backend.h for the front window and the pictures.
#pragma once

#include <memory>

#include "platform/test_mode/script_runner.h"

namespace platform::test_mode {

std::unique_ptr<ScriptDriver> MakeHarnessScriptDriver();

}  // namespace platform::test_mode
