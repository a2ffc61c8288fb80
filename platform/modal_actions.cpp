/*
 * Keeps a queue of one-time actions and one standing fallback, both in function-local statics
 * without a lock, and runs at most one of them per call with the dialog given.
 */
#include "platform/modal_actions.h"

#include <deque>
#include <utility>

namespace platform {
namespace {

std::deque<std::function<void(Dialog&)>>& QueuedActions() {
  static std::deque<std::function<void(Dialog&)>> actions;
  return actions;
}

std::function<void(Dialog&)>& UnexpectedAction() {
  static std::function<void(Dialog&)> action;
  return action;
}

}  // namespace

void QueueModalAction(std::function<void(Dialog&)> action) {
  QueuedActions().push_back(std::move(action));
}

void SetUnexpectedModalAction(std::function<void(Dialog&)> action) {
  UnexpectedAction() = std::move(action);
}

bool ModalActionWaits() {
  return !QueuedActions().empty() || static_cast<bool>(UnexpectedAction());
}

void RunNextModalAction(Dialog& dialog) {
  auto& queued = QueuedActions();
  if (queued.empty()) {
    // A copy: the action may set another one while it runs.
    if (const std::function<void(Dialog&)> unexpected = UnexpectedAction()) {
      unexpected(dialog);
    }
    return;
  }
  // Taken off the queue before it runs, so an action that queues more or opens another modal
  // dialog doesn't meet itself again.
  auto action = std::move(queued.front());
  queued.pop_front();
  action(dialog);
}

}  // namespace platform
