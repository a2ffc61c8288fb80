// What the window tests of Reverto share: the application offscreen, a runtime folder of
// their own (so that the window's announcement is found by nobody but this test program
// and the processes it starts), and running the main window as the program does.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "platform/dialog.h"
#include "platform/testing/test_environment.h"
#include "platform/testing/test_harness.h"
#include "reverto/main_window.h"
#include "reverto/resources/main_dialog.h"
#include "shared/fs/file_system.h"
#include "shared/fs/temp_tree.h"

namespace reverto::testing {

class WindowTest : public ::testing::Test {
 protected:
  WindowTest() {
    if (const char* previous = std::getenv("XDG_RUNTIME_DIR")) {
      previousRuntime_ = previous;
    }
    platform::testing::SetEnvironmentValue("XDG_RUNTIME_DIR", runtime_.Root());
    platform::testing::EnsureApplication();
  }
  ~WindowTest() override {
    if (previousRuntime_) {
      platform::testing::SetEnvironmentValue("XDG_RUNTIME_DIR", *previousRuntime_);
    } else {
      platform::testing::UnsetEnvironmentValue("XDG_RUNTIME_DIR");
    }
  }

  // Runs the main window as the program does, lets `action` work on it once it is shown,
  // then presses Exit. Returns what the program would end with.
  int RunWindow(shared::fs::FileSystem& fs, std::function<void(platform::Dialog&)> action) {
    platform::testing::WhenModalShown([action = std::move(action)](platform::Dialog& window) {
      action(window);
      platform::testing::Click(window, resources::kExitButton);
    });
    return RunReverto(fs);
  }

  shared::fs::TempTree runtime_;
  std::optional<std::string> previousRuntime_;
  platform::testing::ScriptedPrompts prompts_;
};

}  // namespace reverto::testing
