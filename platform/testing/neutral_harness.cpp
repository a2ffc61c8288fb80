// The parts of the page-test API that need nothing of a backend beyond the platform's
// own interface, the same for every backend.
#include <thread>

#include "platform/testing/test_harness.h"

#include "platform/modal_actions.h"
#include "platform/ui.h"

namespace platform::testing {

void EnsureApplication() {
  static int argc = 1;
  static char name[] = "platform-test";
  static char* argv[] = {name, nullptr};
  // Never destroyed: a backend's application must not end during static destruction.
  static Application* application = new Application(argc, argv);
  (void)application;
}

std::optional<Colour> ControlPixel(Dialog& dialog, int id, int x, int y) {
  const std::optional<Capture> capture = CaptureControl(dialog, id);
  if (!capture || x < 0 || y < 0 || x >= capture->width || y >= capture->height) {
    return std::nullopt;
  }
  return capture->At(x, y);
}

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

void WhenModalShown(std::function<void(Dialog&)> action) {
  QueueModalAction(std::move(action));
}

void WhenUnexpectedModalShown(std::function<void(Dialog&)> action) {
  SetUnexpectedModalAction(std::move(action));
}

}  // namespace platform::testing
