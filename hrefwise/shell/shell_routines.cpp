/*
 * Keeps the shared state of long jobs and the way out after a fatal failure. The frame registers
 * its windows first; a job then calls SetWizardBusy(0), works while polling PollEscape and pumping
 * messages, and ends with SetWizardBusy(1). A close request during the job only sets a flag:
 * PollEscape turns it into a stop signal, and the idle call ends the frame once the job has
 * unwound that far. All of this lives in one BusyState without a lock, so it belongs to the
 * user-interface thread.
 */
#include "hrefwise/shell/shell_routines.h"

#include "hrefwise/resources/dialogs/file_list_dialog.h"
#include "hrefwise/resources/dialogs/frame_dialog.h"
#include "platform/dialog.h"
#include "platform/prompts.h"
#include "platform/ui.h"

namespace hrefwise::shell {
namespace {

constexpr std::string_view kFatalCaption = "Emergency Quit";
constexpr int kFatalExitCode = -1;

// Controls of the search results page that a job must not let the user touch.
constexpr int kHideDeleteBox = 1028;
constexpr int kReplacementEdit = 1037;
constexpr int kApplyButton = 1078;
constexpr int kBrowseButton = 1038;
constexpr int kDoNotChangeButton = 1039;
constexpr int kRelativePathBox = 1075;

// Captured states are 0 or 1, so -1 cannot be mistaken for one.
constexpr int kNeverSaved = -1;

struct BusyState {
  platform::Dialog* frame = nullptr;
  platform::Dialog* fileListPage = nullptr;
  platform::Dialog* resultsPage = nullptr;
  std::array<int, 15> saved;
  bool busy = false;
  bool closeRequested = false;
  BusyState() { saved.fill(kNeverSaved); }
};

BusyState& State() {
  static BusyState state;
  return state;
}

platform::Dialog* WindowOf(BusyWindow window) {
  switch (window) {
    case BusyWindow::Frame:
      return State().frame;
    case BusyWindow::FileListPage:
      return State().fileListPage;
    case BusyWindow::ResultsPage:
      return State().resultsPage;
  }
  return nullptr;
}

// A control whose window is not registered counts as disabled, so it is saved as 0.
bool IsEnabled(const BusyControl& control) {
  platform::Dialog* window = WindowOf(control.window);
  return window != nullptr && window->IsControlEnabled(control.id);
}

void Enable(const BusyControl& control, bool enable) {
  if (platform::Dialog* window = WindowOf(control.window)) {
    window->EnableControl(control.id, enable);
  }
}

}  // namespace

// Control ids are unique only within a dialog, which is why each row names its window as well:
// 1028 and 1075 also belong to controls of the setup pages. A row's position is its index in
// BusyState::saved, so both arrays must keep the same length.
const std::array<BusyControl, 15> kBusyControls = {{
    {BusyWindow::Frame, resources::kFrameAboutButton},
    {BusyWindow::Frame, resources::kFrameHelpButton},
    {BusyWindow::Frame, resources::kFramePreviousButton},
    {BusyWindow::Frame, resources::kFrameNextButton},
    {BusyWindow::Frame, resources::kFrameExitButton},
    {BusyWindow::FileListPage, resources::kAddFilesButton},
    {BusyWindow::FileListPage, resources::kAddFoldersButton},
    {BusyWindow::FileListPage, resources::kIncludeSubfoldersBox},
    {BusyWindow::ResultsPage, kHideDeleteBox},
    {BusyWindow::ResultsPage, kReplacementEdit},
    {BusyWindow::ResultsPage, kApplyButton},
    {BusyWindow::ResultsPage, kBrowseButton},
    {BusyWindow::ResultsPage, kDoNotChangeButton},
    {BusyWindow::ResultsPage, kRelativePathBox},
    {BusyWindow::Frame, resources::kFrameRevertoButton},
}};

void FatalError(std::string_view text) {
  platform::MessageBoxRequest request;
  request.text = text;
  request.caption = kFatalCaption;
  request.buttons = platform::MessageButtons::Ok;
  request.icon = platform::MessageIcon::Error;
  request.taskModal = true;
  platform::ShowMessageBox(nullptr, request);
  platform::TerminateProcess(kFatalExitCode);
}

int PollEscape() {
  // The platform is polled even when a close is already pending; the flag then overrides its
  // answer.
  const int escape = platform::PollEscape();
  return State().closeRequested ? 1 : escape;
}

void PumpMessages() {
  platform::PumpMessages();
}

void SetWizardBusy(int mode) {
  BusyState& state = State();
  const auto capture = [&state] {
    for (std::size_t i = 0; i < kBusyControls.size(); ++i) {
      state.saved[i] = IsEnabled(kBusyControls[i]) ? 1 : 0;
    }
  };
  // One slot is enough to test, because capture fills all of them together. It makes an idle call
  // that comes before any busy call harmless: the controls get back the states they have just
  // shown.
  if (state.saved[0] == kNeverSaved) {
    capture();
  }
  if (mode == 0) {
    // Saves before disabling, so the job's end restores what the page had set. With Previous
    // disabled and Next enabled, saved[2] is 0 and saved[3] is 1, and Previous stays disabled
    // afterwards. A second busy call without an idle call between would capture 0 for all controls
    // and leave them disabled after the job.
    capture();
    for (const BusyControl& control : kBusyControls) {
      Enable(control, false);
    }
    state.busy = true;
  } else if (mode == 1) {
    for (std::size_t i = 0; i < kBusyControls.size(); ++i) {
      Enable(kBusyControls[i], state.saved[i] != 0);
    }
    // The control that had the focus before the job has it again (enabling it gave it
    // back); when it stays disabled, the first control of its page takes it.
    if (state.frame != nullptr) {
      state.frame->SettleFocus();
    }
    // Cleared before End, so that anything asking WizardIsBusy from then on sees the job as over.
    state.busy = false;
    if (state.closeRequested && state.frame != nullptr) {
      // The user closed the window while the job ran: whatever the job's message pump
      // did with the quit request, the frame ends now that the job is over.
      state.frame->End(0);
    }
  }
}

void RegisterBusyWindows(platform::Dialog* frame, platform::Dialog* fileListPage,
                         platform::Dialog* resultsPage) {
  BusyState& state = State();
  // Also drops a close request left from an earlier frame, which would otherwise make PollEscape
  // answer 1 to every job.
  state = BusyState();
  state.frame = frame;
  state.fileListPage = fileListPage;
  state.resultsPage = resultsPage;
}

bool WizardIsBusy() {
  return State().busy;
}

void RequestStopForClose() {
  State().closeRequested = true;
}
bool CloseRequested() {
  return State().closeRequested;
}

}  // namespace hrefwise::shell
