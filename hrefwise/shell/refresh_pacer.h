// Paces how often a long job repaints its page and pumps messages. The scan reports
// several times per file (each step of a file, its log line, the overall bar), far more
// often than a screen shows anything new; repainting and pumping each time makes the
// window cost many times the work itself. A pacer lets one report in an interval
// through, which keeps the log scrolling and the window answering without that cost.
#pragma once

#include <chrono>

namespace hrefwise::shell {

// Fast enough for a log that scrolls smoothly and for a click or key to be answered
// without a noticeable wait.
inline constexpr std::chrono::milliseconds kRefreshInterval{25};

class RefreshPacer {
 public:
  using Clock = std::chrono::steady_clock;

  explicit RefreshPacer(Clock::duration interval = kRefreshInterval) : interval_(interval) {}

  // The next Due() answers true, whenever it comes.
  void Restart() { due_ = Clock::time_point::min(); }

  // True when the interval since the last true answer has passed (and then starts the
  // next interval), else false.
  bool Due() {
    const Clock::time_point now = Clock::now();
    if (due_ != Clock::time_point::min() && now < due_) {
      return false;
    }
    due_ = now + interval_;
    return true;
  }

 private:
  Clock::duration interval_;
  Clock::time_point due_ = Clock::time_point::min();
};

}  // namespace hrefwise::shell
