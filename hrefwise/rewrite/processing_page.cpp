#include "hrefwise/rewrite/processing_page.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hrefwise/resources/dialogs/frame_dialog.h"
#include "hrefwise/resources/dialogs/processing_dialog.h"
#include "hrefwise/rewrite/process_files.h"
#include "hrefwise/rewrite/processing_status.h"
#include "hrefwise/setup/deletion_options_page.h"
#include "hrefwise/shell/list_extent.h"
#include "hrefwise/shell/refresh_pacer.h"
#include "hrefwise/shell/shell_routines.h"
#include "platform/dialog.h"
#include "platform/prompts.h"
#include "shared/fs/file_system.h"

namespace hrefwise::rewrite {
namespace {

using namespace hrefwise::resources;

constexpr std::string_view kMessageCaption = "Hrefwise";
// One worker per hardware thread; every byte written is what one gives.
constexpr unsigned kProcessingJobs = 0;
constexpr std::size_t kReportLead = 256;

struct PageState {
  scan::RunModel* run = nullptr;  // the frame's, given with every message
  std::int32_t fileCount = 0;
  std::int32_t logWidest = 0;
};

PageState& State() {
  static PageState state;
  return state;
}

scan::RunModel& Run() {
  return *State().run;
}

// Appends the line and widens the sideways range; the caller brings it into view.
void AppendLogLine(platform::Dialog& page, std::string_view text) {
  page.ListAdd(kProcessingLogList, text);
  shell::WidenListExtent(page, kProcessingLogList, text, State().logWidest);
}

// The run's reports go to the page; Esc brings up the cancel question.
//
// A run over thousands of small files reports far faster than a screen shows anything:
// bringing the last line into view lays the whole log out again, the bar repaints the
// window whenever it moves, and an Esc poll paints what changed. Each is therefore done
// once an interval (the first time at once), and ShowLatest puts the last state on the
// page when the run ends.
class PageProcessingObserver final : public ProcessingObserver {
 public:
  explicit PageProcessingObserver(platform::Dialog& page) : page_(page) {}

  void AddLogLine(const std::string& line) override {
    AppendLogLine(page_, line);
    lastLineToShow_ = true;
    if (refresh_.Due()) {
      ShowLatest();
      page_.Update();
      shell::PumpMessages();
    }
  }
  void SetProgress(std::int32_t index, std::int32_t count) override {
    progress_ = {index, count};
    lastFile_ = index + 1 >= count;
    if (bar_.Due()) {
      ShowProgress();
    }
  }
  bool StopRequested() override {
    // After the last file Esc is always looked for: a press during it still asks.
    const bool poll = lastFile_ || escapePoll_.Due();
    return poll && shell::PollEscape() == 1;
  }
  // Asked with no new file started meanwhile; the files being written go on.
  bool ConfirmStop() override {
    if (shell::CloseRequested()) {
      // The user closed the window: stop without asking again and again.
      return true;
    }
    platform::MessageBoxRequest request;
    request.text = kCancelQuestion;
    request.caption = kMessageCaption;
    request.buttons = platform::MessageButtons::YesNo;
    request.icon = platform::MessageIcon::Question;
    request.defaultButton = 2;
    return platform::ShowMessageBox(&page_, request) == platform::Answer::Yes;
  }

  // The log shows a few hundred lines a second on the slowest backend, a fraction of
  // what the workers rewrite: within this many files of the log, an Esc still finds most
  // of a long run untouched, while on a backend that keeps up no worker waits for it.
  std::size_t ReportLead() const override { return kReportLead; }

  // While the run waits for the file it reports next (one large page, or a folder a
  // worker is still at), the window is answered.
  void Waiting() override {
    ShowLatest();
    page_.Update();
    shell::PumpMessages();
  }

  void ShowLatest() {
    if (lastLineToShow_) {
      lastLineToShow_ = false;
      page_.ListSetCaret(kProcessingLogList, page_.ListCount(kProcessingLogList) - 1, false);
    }
    ShowProgress();
  }

 private:
  void ShowProgress() {
    if (progress_) {
      SetProcessingProgress(page_, progress_->first, progress_->second);
      progress_.reset();
    }
  }

  platform::Dialog& page_;
  bool lastLineToShow_ = false;
  bool lastFile_ = false;
  std::optional<std::pair<std::int32_t, std::int32_t>> progress_;
  shell::RefreshPacer refresh_;
  shell::RefreshPacer bar_;
  shell::RefreshPacer escapePoll_;
};

void StartRun(platform::Dialog& page) {
  PageState& state = State();
  platform::Dialog* frame = page.Parent();
  if (frame != nullptr) {
    frame->SetControlText(kFrameNextButton, kStartOverCaption);
  }
  page.ListReset(kProcessingLogList);
  if (frame != nullptr) {
    frame->EnableControl(kFrameNextButton, false);
    frame->EnableControl(kFramePreviousButton, false);
  }
  state.fileCount = static_cast<std::int32_t>(Run().files().Count());
  SetProcessingProgress(page, 0, state.fileCount);
  state.logWidest = 0;
  shell::PollEscape();  // an Esc pressed before must not stop this run
  SetProcessingStatus(page, 0);
  page.Update();
  shell::PumpMessages();
  page.PostCommand(0, kStartProcessingCode);
}

void Run(platform::Dialog& page) {
  const std::vector<std::string>& entries = Run().files().Entries();
  const std::vector<std::string> files(
      entries.begin(),
      entries.begin() +
          std::min<std::size_t>(entries.size(), static_cast<std::size_t>(State().fileCount)));
  PageProcessingObserver observer(page);
  shell::SetWizardBusy(0);
  ProcessingResult result;
  {
    const scan::RunInUse hold(Run());
    result = ProcessFiles(shared::fs::RealFileSystem(), files, Run().files().Places(), hold.table(),
                          setup::ReadDeletionOptions(), observer, shared::text::NativePathStyle(),
                          RecordSource::Scan, kProcessingJobs, shared::work::CallerRole::OnlyWaits);
  }
  observer.ShowLatest();
  if (result.fatal) {
    shell::FatalError(kDiskWritingError);
  }
  shell::SetWizardBusy(1);
  if (result.stopped || result.processed < 0) {
    SetProcessingStatus(page, 2);
  } else {
    SetProcessingStatus(page, 1, result.processed);
  }
  if (platform::Dialog* frame = page.Parent()) {
    frame->EnableControl(kFrameNextButton, true);
    frame->SetFocus(kFrameNextButton);
  }
}

}  // namespace

bool ProcessingPageProc(platform::Dialog& page, const platform::Message& message,
                        scan::RunModel& run) {
  State().run = &run;
  switch (message.kind) {
    case platform::MessageKind::Show:
      if (message.shown) {
        StartRun(page);
      }
      return true;
    case platform::MessageKind::Command:
      if (message.id == 0 && message.code == kStartProcessingCode) {
        Run(page);
      }
      return true;
    default:
      return false;
  }
}

void SetProcessingStatus(platform::Dialog& page, int mode, std::int64_t count) {
  const std::optional<std::string> text =
      ProcessingStatusText(mode, count, Run().table().recordCount());
  if (text) {
    page.SetControlText(kProcessingStatusText, *text);
  }
}

void SetProcessingProgress(platform::Dialog& page, std::int32_t index, std::int32_t count) {
  page.ProgressSetRange(kProcessingProgress, 0, count);
  page.ProgressSetPosition(kProcessingProgress, index + 1);
}

void AddProcessingLog(platform::Dialog& page, std::string_view text) {
  AppendLogLine(page, text);
  page.ListSetCaret(kProcessingLogList, page.ListCount(kProcessingLogList) - 1, false);
}

}  // namespace hrefwise::rewrite
