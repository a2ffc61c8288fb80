#include "platform/win32/win32_modal.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "platform/win32/win32_dialog.h"

namespace platform::win32 {
namespace {

std::vector<Win32Dialog*>& ModalStack() {
  static std::vector<Win32Dialog*> stack;
  return stack;
}

std::deque<std::function<void(Dialog&)>>& ModalActions() {
  static std::deque<std::function<void(Dialog&)>> actions;
  return actions;
}

std::function<void(Dialog&)>& UnexpectedModalAction() {
  static std::function<void(Dialog&)> action;
  return action;
}

}  // namespace

void EnterModalLoop(Win32Dialog& dialog) {
  ModalStack().push_back(&dialog);
  if (!ModalActions().empty() || UnexpectedModalAction()) {
    PostMessageW(dialog.Window(), kRunModalActionMessage, 0, 0);
  }
}

void LeaveModalLoop(Win32Dialog& dialog) {
  auto& stack = ModalStack();
  stack.erase(std::remove(stack.begin(), stack.end(), &dialog), stack.end());
}

Win32Dialog* InnermostModalDialog() {
  return ModalStack().empty() ? nullptr : ModalStack().back();
}

void QueueModalAction(std::function<void(Dialog&)> action) {
  ModalActions().push_back(std::move(action));
}

void SetUnexpectedModalAction(std::function<void(Dialog&)> action) {
  UnexpectedModalAction() = std::move(action);
}

void RunQueuedModalAction(Win32Dialog& dialog) {
  if (ModalActions().empty()) {
    if (const std::function<void(Dialog&)> unexpected = UnexpectedModalAction()) {
      unexpected(dialog);
    }
    return;
  }
  auto action = std::move(ModalActions().front());
  ModalActions().pop_front();
  action(dialog);
}

}  // namespace platform::win32
