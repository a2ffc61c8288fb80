// Waiting for the program over the platform's own pump, the same for every backend.
#include <thread>

#include "platform/testing/test_harness.h"
#include "platform/ui.h"

namespace platform::testing {

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) {
      return false;
    }
    PumpMessages();
    if (done()) {
      return true;
    }
    // Timers and other processes' answers come in their own time.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace platform::testing
