// Times the scan in the real wizard, offscreen: the folder added on the file list page,
// the search options as a new user has them, then the Scan page shown as Next shows it.
// One full scan (after a first one that warms the caches) reports the time of each pass,
// how often the log was painted and the longest time the window went without handling
// its events. Then, for each moment asked
// for (a fraction of pass two), a new scan gets Esc pressed at that moment, and the time
// from the press to the status "Stopped" is reported.
//
// The press is timed from the moment it is made, not from the moment the program takes
// it off the queue, so a page that pumps too rarely shows up in the figure.
//
// Usage: wizard_bench SITE_FOLDER [FRACTION...]   (default fractions 0.25 0.5 0.75)
#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "hrefwise/resources/dialogs/file_list_dialog.h"
#include "hrefwise/resources/dialogs/frame_dialog.h"
#include "hrefwise/resources/dialogs/results_dialog.h"
#include "hrefwise/resources/dialogs/scan_dialog.h"
#include "hrefwise/scan/saved_from.h"
#include "hrefwise/scan/scan_driver.h"
#include "hrefwise/setup/file_list_page.h"
#include "hrefwise/shell/step_table.h"
#include "hrefwise/shell/wizard_frame.h"
#include "hrefwise/shell/wizard_test_support.h"
#include "platform/qt/dialog_widget.h"
#include "platform/testing/test_harness.h"
#include "platform/ui.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace hrefwise;
using namespace hrefwise::resources;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Counts the paints of one widget.
class PaintCounter final : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) : widget_(widget) {
    if (widget_ != nullptr) {
      widget_->installEventFilter(this);
    }
  }
  ~PaintCounter() override {
    if (widget_ != nullptr) {
      widget_->removeEventFilter(this);
    }
  }
  int paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget_ && event->type() == QEvent::Paint) {
      ++paints;
    }
    return false;
  }

 private:
  QWidget* widget_;
};

struct ScanRun {
  double addMs = 0;      // adding the folder on the file list page
  double totalMs = 0;    // from the start command to the end of the scan
  double passOneMs = 0;  // up to the header of pass two
  double passTwoMs = 0;
  double longestGapMs = 0;  // the longest time without event handling during the scan
  int ticks = 0;            // times the 2 ms timer ran during the scan
  int logPaints = 0;
  int lastTopIndex = 0;  // the log's first visible line when the scan ended
  int logLines = 0;
  std::size_t files = 0;
  std::string status;
  std::optional<double> escLatencyMs;  // press to "Stopped"
  double fillMs = 0;                   // the results page's list after a full scan
  int resultLines = 0;
};

// One wizard run: adds `site`, shows the Scan page and lets the scan run. With
// `pressAtMs`, Esc is pressed that long after pass two began.
ScanRun RunOnce(const std::string& site, std::optional<double> pressAtMs) {
  ScanRun run;
  platform::testing::ScriptedPrompts prompts;
  shell::testing::TempFolder settings("wizard_bench_settings");
  shell::testing::UseSettingsFolder(settings.Path().string());
  shell::testing::RunWizardWith(settings.Path().string(), [&](platform::Dialog& frame) -> bool {
    platform::testing::Click(frame, kFrameNextButton);
    prompts.folderAnswers.push_back(site);
    const Clock::time_point addStart = Clock::now();
    platform::testing::Click(*shell::StepPageWindow(shell::kFileListStep), kAddFoldersButton);
    run.addMs = Ms(Clock::now() - addStart);
    run.files = shell::WizardRun()->files().Count();
    platform::testing::Click(frame, kFrameNextButton);
    platform::testing::Click(frame, kFrameNextButton);  // the scan page: its start is queued

    platform::Dialog& page = *shell::StepPageWindow(shell::kScanStep);
    auto* pageWidget = dynamic_cast<platform::qt::DialogWidget*>(&page);
    auto* log = pageWidget != nullptr
                    ? dynamic_cast<QAbstractScrollArea*>(pageWidget->Control(kScanLogList))
                    : nullptr;
    PaintCounter paints(log != nullptr ? log->viewport() : nullptr);

    const Clock::time_point start = Clock::now();
    std::optional<Clock::time_point> passTwoStart;
    std::optional<Clock::time_point> pressed;
    Clock::time_point lastTick = start;
    int searchedLines = 0;
    QTimer ticker;
    ticker.setInterval(2);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      const Clock::time_point now = Clock::now();
      run.longestGapMs = std::max(run.longestGapMs, Ms(now - lastTick));
      lastTick = now;
      ++run.ticks;
      const int lines = page.ListCount(kScanLogList);
      for (; !passTwoStart && searchedLines < lines; ++searchedLines) {
        if (page.ListText(kScanLogList, searchedLines) == scan::kBrokenLinksHeader) {
          passTwoStart = now;
        }
      }
      if (pressAtMs && passTwoStart && !pressed && Ms(now - *passTwoStart) >= *pressAtMs) {
        // Made at the moment asked for; the program sees it at its next look at the queue.
        pressed = *passTwoStart + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double, std::milli>(*pressAtMs));
        platform::testing::InjectEscape();
      }
    });
    ticker.start();
    platform::PumpMessages();  // takes the start command: the whole scan runs in here
    ticker.stop();
    const Clock::time_point end = Clock::now();

    run.totalMs = Ms(end - start);
    run.passOneMs = passTwoStart ? Ms(*passTwoStart - start) : run.totalMs;
    run.passTwoMs = passTwoStart ? Ms(end - *passTwoStart) : 0;
    run.longestGapMs = std::max(run.longestGapMs, Ms(end - lastTick));
    run.logPaints = paints.paints;
    run.logLines = page.ListCount(kScanLogList);
    run.lastTopIndex = page.ListTopIndex(kScanLogList);
    run.status = page.ControlText(kScanStatusText);
    if (pressed) {
      run.escLatencyMs = Ms(end - *pressed);
    }
    if (!pressAtMs && frame.IsControlEnabled(kFrameNextButton)) {
      // The results page fills its list from the posted command.
      platform::testing::Click(frame, kFrameNextButton);
      const Clock::time_point fillStart = Clock::now();
      platform::PumpMessages();
      run.fillMs = Ms(Clock::now() - fillStart);
      run.resultLines = shell::StepPageWindow(shell::kResultsStep)->ListCount(kResultsList);
    }
    return false;
  });
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: wizard_bench SITE_FOLDER [FRACTION...]\n");
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const std::string site = std::filesystem::absolute(argv[1]).string();
  std::vector<double> fractions;
  for (int i = 2; i < argc; ++i) {
    fractions.push_back(std::atof(argv[i]));
  }
  if (fractions.empty()) {
    fractions = {0.25, 0.5, 0.75};
  }
  platform::testing::EnsureApplication();

  RunOnce(site, std::nullopt);  // the first run pays for the page cache and the fonts
  const ScanRun full = RunOnce(site, std::nullopt);
  std::printf("files %zu, added in %.0f ms\n", full.files, full.addMs);
  std::printf("scan %.0f ms (pass one %.0f ms, pass two %.0f ms): %s\n", full.totalMs,
              full.passOneMs, full.passTwoMs, full.status.c_str());
  std::printf("log: %d lines, %d paints (%.0f per second), top line %d at the end\n", full.logLines,
              full.logPaints, full.logPaints / (full.totalMs / 1000.0), full.lastTopIndex);
  std::printf("events handled %d times; longest time without: %.1f ms\n", full.ticks,
              full.longestGapMs);
  std::printf("results page: %d lines in %.0f ms\n", full.resultLines, full.fillMs);

  int status = 0;
  for (const double fraction : fractions) {
    const double at = fraction * full.passTwoMs;
    const ScanRun stopped = RunOnce(site, at);
    if (!stopped.escLatencyMs) {
      std::printf("Esc %.0f ms into pass two (%.0f%%): the scan ended before (\"%s\")\n", at,
                  fraction * 100, stopped.status.c_str());
      continue;
    }
    const bool ok = stopped.status == scan::kStatusStopped;
    std::printf(
        "Esc %.0f ms into pass two (%.0f%%): \"%s\" after %.1f ms; longest time "
        "without events %.1f ms\n",
        at, fraction * 100, stopped.status.c_str(), stopped.escLatencyMs.value_or(-1.0),
        stopped.longestGapMs);
    if (!ok || *stopped.escLatencyMs > 1000.0) {
      status = 1;
    }
  }
  return status;
}
