#include "hrefwise/rewrite/processing_page.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "hrefwise/resources/dialogs/frame_dialog.h"
#include "hrefwise/resources/dialogs/processing_dialog.h"
#include "hrefwise/rewrite/process_files.h"
#include "hrefwise/rewrite/processing_status.h"
#include "hrefwise/scan/scan_page.h"
#include "hrefwise/setup/deletion_options_page.h"
#include "hrefwise/setup/file_list_page.h"
#include "hrefwise/shell/shell_routines.h"
#include "platform/dialog.h"
#include "platform/prompts.h"
#include "shared/fs/file_system.h"

namespace hrefwise::rewrite {
namespace {

using namespace hrefwise::resources;

constexpr std::string_view kMessageCaption = "Hrefwise";
// Room beyond the widest line, so that its end is not hidden under the scroll bar.
constexpr std::int32_t kExtentMargin = 180;

struct PageState {
  std::int32_t fileCount = 0;
  std::int32_t logWidest = 0;
};

PageState& State() {
  static PageState state;
  return state;
}

// The run's reports go to the page; Esc brings up the cancel question.
class PageProcessingObserver final : public ProcessingObserver {
 public:
  explicit PageProcessingObserver(platform::Dialog& page) : page_(page) {}

  void AddLogLine(const std::string& line) override {
    AddProcessingLog(page_, line);
    page_.Update();
  }
  void SetProgress(std::int32_t index, std::int32_t count) override {
    SetProcessingProgress(page_, index, count);
  }
  bool StopRequested() override {
    if (shell::PollEscape() != 1) {
      return false;
    }
    if (shell::CloseRequested()) {
      // The user closed the window: stop after this file without asking again and again.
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

 private:
  platform::Dialog& page_;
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
  state.fileCount = static_cast<std::int32_t>(setup::CurrentFileList().Count());
  SetProcessingProgress(page, 0, state.fileCount);
  state.logWidest = 0;
  shell::PollEscape();  // an Esc pressed before must not stop this run
  SetProcessingStatus(page, 0);
  page.Update();
  shell::PumpMessages();
  page.PostCommand(0, kStartProcessingCode);
}

void Run(platform::Dialog& page) {
  const std::vector<std::string>& entries = setup::CurrentFileList().Entries();
  const std::vector<std::string> files(
      entries.begin(),
      entries.begin() +
          std::min<std::size_t>(entries.size(), static_cast<std::size_t>(State().fileCount)));
  PageProcessingObserver observer(page);
  shell::SetWizardBusy(0);
  const ProcessingResult result =
      ProcessFiles(shared::fs::RealFileSystem(), files, scan::CurrentLinkTable(),
                   setup::ReadDeletionOptions(), observer);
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

bool ProcessingPageProc(platform::Dialog& page, const platform::Message& message) {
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
      ProcessingStatusText(mode, count, scan::CurrentLinkTable().recordCount());
  if (text) {
    page.SetControlText(kProcessingStatusText, *text);
  }
}

void SetProcessingProgress(platform::Dialog& page, std::int32_t index, std::int32_t count) {
  page.ProgressSetRange(kProcessingProgress, 0, count);
  page.ProgressSetPosition(kProcessingProgress, index + 1);
}

void AddProcessingLog(platform::Dialog& page, std::string_view text) {
  const int index = page.ListAdd(kProcessingLogList, text);
  page.ListSetCaret(kProcessingLogList, index, false);
  const std::int32_t width = page.TextWidth(text) + kExtentMargin;
  if (width > State().logWidest) {
    State().logWidest = width;
    page.ListSetHorizontalExtent(kProcessingLogList, width);
  }
}

}  // namespace hrefwise::rewrite
