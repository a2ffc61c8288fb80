// The routines that every page uses around fatal failures and long work.
//
// Long jobs run on the one user-interface thread inside a message handler. Each job is
// bracketed by SetWizardBusy(0) and SetWizardBusy(1), polls PollEscape between units of
// work and keeps the window alive with PumpMessages.
#pragma once

#include <array>
#include <string_view>

namespace platform {
class Dialog;
}

namespace hrefwise::shell {

// Shows `text` in a task-modal error box captioned "Emergency Quit" and ends the process
// at once with exit code -1. Saves nothing.
[[noreturn]] void FatalError(std::string_view text);

// 1 when Esc is down or was pressed since the previous call, else 0. Also 1 once the
// user asked to close the program while a job runs, so that the job stops at its next
// poll.
int PollEscape();

// Dispatches every waiting message and returns when none is left.
void PumpMessages();

// Mode 0 (busy) saves the enabled state of the 15 controls below and disables them;
// mode 1 (idle) gives them their saved states back; other modes only do the first-use
// capture. There is no nesting: a second busy call overwrites the saved states.
void SetWizardBusy(int mode);

// The controls of SetWizardBusy in the order they are saved, disabled and restored.
enum class BusyWindow { Frame, FileListPage, ResultsPage };
struct BusyControl {
  BusyWindow window;
  int id;
};
extern const std::array<BusyControl, 15> kBusyControls;

// The windows SetWizardBusy works on; the frame registers them at its start, which also
// forgets any saved states (a mark for "never saved"). Null windows are skipped.
void RegisterBusyWindows(platform::Dialog* frame, platform::Dialog* fileListPage,
                         platform::Dialog* resultsPage);

// True between a busy call and the idle call that ends it.
bool WizardIsBusy();

// Asks the job that runs now to stop at its next poll; the frame calls it when the user
// closes the window during a job.
void RequestStopForClose();
bool CloseRequested();

}  // namespace hrefwise::shell
