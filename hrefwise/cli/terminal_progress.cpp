/*
 * Keeps one line on standard error up to date while a scan reports its files and steps. Both
 * setters store their numbers and call Show, which limits how often the line is redrawn;
 * ClearProgress erases it, and the destructor does so again if it is still there.
 */
#include "hrefwise/cli/terminal_progress.h"

#include <chrono>
#include <cstdio>

namespace hrefwise::cli {
namespace {

// The steady clock does not jump when the system time is changed, so the interval test in Show
// holds.
std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

CliScanObserver::CliScanObserver(bool showProgress, std::int32_t fileCount)
    : showProgress_(showProgress), fileCount_(fileCount) {}

CliScanObserver::~CliScanObserver() {
  ClearProgress();
}

void CliScanObserver::SetFileProgress(std::int32_t index, std::int32_t count) {
  // `index` counts from 0, so index 0 of 5 shows as "files 1 of 5".
  filesDone_ = index + 1;
  fileCount_ = count;
  Show();
}

void CliScanObserver::SetStepProgress(std::int32_t step, std::int32_t steps) {
  step_ = step;
  steps_ = steps;
  Show();
}

void CliScanObserver::Show() {
  if (!showProgress_) {
    return;
  }
  // A few updates a second are enough to see it move.
  const std::int64_t now = NowMs();
  // Skips a redraw within 100 ms of the last one, except for the first and for those where the
  // last file is reached, so the final count is not held back.
  if (shown_ && now - lastShownMs_ < 100 && filesDone_ != fileCount_) {
    return;
  }
  lastShownMs_ = now;
  std::fprintf(stderr, "\r\033[Kfiles %d of %d, step %d of %d", filesDone_, fileCount_, step_ + 1,
               steps_ > 0 ? steps_ : 1);
  std::fflush(stderr);
  shown_ = true;
}

void CliScanObserver::ClearProgress() {
  if (shown_) {
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    shown_ = false;
  }
}

}  // namespace hrefwise::cli
