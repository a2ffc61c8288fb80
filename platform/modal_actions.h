// The actions that a page test or a program's test mode queues for the modal dialogs
// that open next. Each backend's modal loop, once it runs, hands its dialog to
// RunNextModalAction when ModalActionWaits. Used on the thread of the windows only.
#pragma once

#include <functional>

namespace platform {

class Dialog;

// An action run once, with the dialog, when the next modal dialog has been shown and its
// loop runs.
void QueueModalAction(std::function<void(Dialog&)> action);
// The action for a modal dialog that finds the queue empty (an empty one for none).
void SetUnexpectedModalAction(std::function<void(Dialog&)> action);
// Whether a modal loop that starts now has an action to run.
bool ModalActionWaits();
// Runs the first queued action with `dialog`, or the unexpected one when none is left.
void RunNextModalAction(Dialog& dialog);

}  // namespace platform
