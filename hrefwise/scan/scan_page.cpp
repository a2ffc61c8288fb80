#include "hrefwise/scan/scan_page.h"

#include <optional>
#include <string>

#include "hrefwise/resources/dialogs/frame_dialog.h"
#include "hrefwise/resources/dialogs/scan_dialog.h"
#include "hrefwise/scan/saved_from.h"
#include "hrefwise/scan/scan_driver.h"
#include "hrefwise/setup/search_options_page.h"
#include "hrefwise/shell/list_extent.h"
#include "hrefwise/shell/refresh_pacer.h"
#include "hrefwise/shell/shell_routines.h"
#include "platform/dialog.h"
#include "platform/prompts.h"
#include "shared/fs/file_system.h"

namespace hrefwise::scan {
namespace {

using namespace hrefwise::resources;

constexpr std::string_view kMessageCaption = "Hrefwise";

struct PageState {
  RunModel* run = nullptr;  // the frame's, given with every message
  std::int32_t logExtent = 0;
  // The log and bars change with every report; the page is repainted and messages are
  // pumped once an interval, which is what the screen and the user can take in.
  shell::RefreshPacer refresh;
  // The scanners poll Esc before every step of a file; a poll takes the waiting input
  // and paints what changed, so it, too, is made once an interval. A press between two
  // polls is kept by the platform and reported by the next.
  shell::RefreshPacer escapePoll;
  // Bringing the last log line into view lays the whole list out again, so it is done
  // when the page is repainted, not for every line.
  bool lastLineToShow = false;
};

PageState& State() {
  static PageState state;
  return state;
}

RunModel& Run() {
  return *State().run;
}

void RepaintAndPump(platform::Dialog& page) {
  page.Update();
  shell::PumpMessages();
}

void ShowLastLogLine(platform::Dialog& page) {
  if (State().lastLineToShow) {
    State().lastLineToShow = false;
    page.ListSetCaret(kScanLogList, page.ListCount(kScanLogList) - 1, false);
  }
}

// After a report: brings the last log line into view, repaints and pumps when the
// interval since the last time has passed.
void RefreshWhenDue(platform::Dialog& page) {
  if (State().refresh.Due()) {
    ShowLastLogLine(page);
    RepaintAndPump(page);
  }
}

// What the scan reports goes to the page's log, bars and Esc poll.
//
// A progress bar repaints its window at once whenever its position moves (the backend's
// bar does, as the common control does), and the step bar moves many times per file. The
// observer therefore keeps the latest position of each bar and puts it on the bar once
// an interval; ShowLatest puts the last ones there when a pass ends.
class PageScanObserver final : public ScanObserver {
 public:
  explicit PageScanObserver(platform::Dialog& page) : page_(page) {}
  void AddLogLine(const std::string& line) override { scan::AddLogLine(page_, line); }
  void SetFileProgress(std::int32_t index, std::int32_t count) override {
    file_ = Bar{index, count};
    ShowBarsWhenDue();
  }
  void SetStepProgress(std::int32_t step, std::int32_t steps) override {
    step_ = Bar{step, steps};
    ShowBarsWhenDue();
  }
  bool PollEscape() override { return State().escapePoll.Due() && shell::PollEscape() == 1; }

  // Puts what is still waiting on the page: the last positions of the bars and the last
  // log line in view.
  void ShowLatest() {
    ShowLastLogLine(page_);
    ShowBars();
  }

 private:
  struct Bar {
    std::int32_t at;
    std::int32_t of;
  };
  void ShowBarsWhenDue() {
    if (bars_.Due()) {
      ShowBars();
    }
  }
  void ShowBars() {
    if (file_) {
      scan::SetFileProgress(page_, file_->at, file_->of);
      file_.reset();
    }
    if (step_) {
      scan::SetStepProgress(page_, step_->at, step_->of);
      step_.reset();
    }
  }

  platform::Dialog& page_;
  std::optional<Bar> file_;
  std::optional<Bar> step_;
  shell::RefreshPacer bars_;
};

// The scan ended: Previous is always usable, Next only after a full scan with records.
void EndScan(platform::Dialog& page, bool stopped, std::int32_t records) {
  platform::Dialog* frame = page.Parent();
  if (frame != nullptr) {
    if (!stopped && records > 0) {
      frame->EnableControl(kFrameNextButton, true);
      frame->EnableControl(kFramePreviousButton, true);
      frame->SetFocus(kFrameNextButton);
    } else {
      frame->EnableControl(kFramePreviousButton, true);
      frame->SetFocus(kFramePreviousButton);
    }
  }
  SetScanStatus(page, stopped ? 2 : 1);
}

void PrepareScan(platform::Dialog& page) {
  PageState& state = State();
  ClearLinkTable(state.run->EditTable());
  state.logExtent = 0;
  state.lastLineToShow = false;
  page.ListReset(kScanLogList);
  platform::Dialog* frame = page.Parent();
  if (frame != nullptr) {
    frame->EnableControl(kFrameNextButton, false);
    frame->EnableControl(kFramePreviousButton, false);
  }
  SetScanStatus(page, 0);
  SetFileProgress(page, 0, 2);
  SetStepProgress(page, 0, 2);
  shell::PollEscape();  // an Esc pressed before must not stop this scan

  if (Run().files().Count() > kMaxScanFiles) {
    platform::MessageBoxRequest request;
    request.text = kTooManyFilesMessage;
    request.caption = kMessageCaption;
    request.buttons = platform::MessageButtons::Ok;
    request.icon = platform::MessageIcon::Error;
    platform::ShowMessageBox(&page, request);
    if (frame != nullptr) {
      frame->EnableControl(kFramePreviousButton, true);
    }
    return;
  }
  RepaintAndPump(page);
  State().refresh.Restart();  // the scan's first report shows at once
  State().escapePoll.Restart();
  page.PostCommand(0, kStartScanCode);
}

// Around each pass of the scan: the wizard is busy while it runs; its last reports are
// shown when it ends, after its workers have ended.
class PassBusyState final : public ScanPassHooks {
 public:
  explicit PassBusyState(PageScanObserver& observer) : observer_(observer) {}
  // Earlier presses were taken when the page was shown; one since then stops the scan.
  void ScanStarting(ScanObserver&) override {}
  void PassStarting() override { shell::SetWizardBusy(0); }
  void PassEnded() override {
    observer_.ShowLatest();
    shell::SetWizardBusy(1);
  }

 private:
  PageScanObserver& observer_;
};

void RunPasses(platform::Dialog& page) {
  PageScanObserver observer(page);
  const ScanOptions options = ReadScanOptions();
  ScanOutcome outcome = ScanOutcome::Done;
  {
    const RunInUse hold(Run());
    ScanContext context{hold.files(), hold.table(), options, observer,
                        shared::fs::RealFileSystem()};
    context.jobs = 0;  // one worker per hardware thread; the results are those of one
    // The page's thread answers the window while a worker scans, even a single huge file.
    context.caller = shared::work::CallerRole::OnlyWaits;
    PassBusyState busy(observer);
    outcome = RunScan(context, &busy);
  }
  const bool stopped = outcome != ScanOutcome::Done;
  EndScan(page, stopped, stopped ? 0 : Run().table().recordCount());
}

}  // namespace

bool ScanPageProc(platform::Dialog& page, const platform::Message& message, RunModel& run) {
  State().run = &run;
  switch (message.kind) {
    case platform::MessageKind::Show:
      if (message.shown) {
        PrepareScan(page);
      }
      return true;
    case platform::MessageKind::Command:
      if (message.id == 0 && message.code == kStartScanCode) {
        RunPasses(page);
      }
      return true;
    default:
      return false;
  }
}

ScanOptions ReadScanOptions() {
  return setup::ReadSearchOptions();
}

void AddLogLine(platform::Dialog& page, std::string_view text) {
  page.ListAdd(kScanLogList, text);
  State().lastLineToShow = true;
  shell::WidenListExtent(page, kScanLogList, text, State().logExtent);
  RefreshWhenDue(page);
}

void SetFileProgress(platform::Dialog& page, std::int32_t index, std::int32_t count) {
  page.ProgressSetRange(kScanFileProgress, 0, count);
  page.ProgressSetPosition(kScanFileProgress, index + 1);
  RefreshWhenDue(page);
}

void SetStepProgress(platform::Dialog& page, std::int32_t step, std::int32_t steps) {
  page.ProgressSetRange(kScanStepProgress, 0, steps - 1);
  page.ProgressSetPosition(kScanStepProgress, step);
  RefreshWhenDue(page);
}

void SetScanStatus(platform::Dialog& page, int mode) {
  if (mode < 0 || mode > 2) {
    return;
  }
  page.SetControlText(kScanStatusText,
                      ScanStatusText(static_cast<ScanStatus>(mode), Run().table().recordCount(),
                                     Run().files().Count()));
}

std::int32_t LogExtent() {
  return State().logExtent;
}

}  // namespace hrefwise::scan
