// The programs' test mode: a windowed program started with HREFWISE_TEST_SCRIPT naming
// a script file (test_script.h) runs that script on its own windows, as a user would,
// and writes what happened to "<script>.report" beside it; its shots go to the script's
// folder. Without the variable nothing of it exists and the program runs as ever.
//
// The variable is read once, at start, and taken out of the environment, so that no
// program started from this one runs the script too. A script that cannot be read ends
// the program before any window, with exit status 3; so does a failed step (after its
// picture "failure.png") and a run longer than the script's timeout.
#pragma once

#include <memory>

namespace platform::test_mode {

inline constexpr char kScriptVariable[] = "HREFWISE_TEST_SCRIPT";
inline constexpr int kTestModeFailureStatus = 3;

class TestModeSession {
 public:
  virtual ~TestModeSession() = default;
};

// Call once in main, after the platform's Application exists; keep the result until the
// program ends. nullptr without the variable.
std::unique_ptr<TestModeSession> StartTestModeFromEnvironment();

}  // namespace platform::test_mode
