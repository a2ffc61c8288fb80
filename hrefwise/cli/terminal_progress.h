// The scan observer of the command line: collects the log lines, shows a progress line
// on standard error when it is a terminal, and answers the Esc poll with Ctrl-C.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hrefwise/cli/console.h"
#include "hrefwise/scan/scan_options.h"

namespace hrefwise::cli {

class CliScanObserver : public scan::ScanObserver {
 public:
  // `fileCount` is shown as the number of files until the scan reports its own.
  explicit CliScanObserver(bool showProgress, std::int32_t fileCount = 0);
  ~CliScanObserver() override;

  void AddLogLine(const std::string& line) override { log_.push_back(line); }
  void SetFileProgress(std::int32_t index, std::int32_t count) override;
  void SetStepProgress(std::int32_t step, std::int32_t steps) override;
  bool PollEscape() override { return TakeInterrupt(); }

  const std::vector<std::string>& log() const { return log_; }
  // Removes the progress line from the terminal.
  void ClearProgress();

 private:
  void Show();

  bool showProgress_;
  bool shown_ = false;
  std::int32_t filesDone_ = 0, fileCount_ = 0, step_ = 0, steps_ = 0;
  std::int64_t lastShownMs_ = 0;
  std::vector<std::string> log_;
};

}  // namespace hrefwise::cli
