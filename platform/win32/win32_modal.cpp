/*
 * Tracks the dialogs whose modal loops are running in one function-local stack, whose last entry
 * is the innermost. Entering also posts the message that starts a waiting action.
 */
#include "platform/win32/win32_modal.h"

#include <algorithm>
#include <vector>

#include "platform/modal_actions.h"
#include "platform/win32/win32_dialog.h"

namespace platform::win32 {
namespace {

std::vector<Win32Dialog*>& ModalStack() {
  static std::vector<Win32Dialog*> stack;
  return stack;
}

}  // namespace

void EnterModalLoop(Win32Dialog& dialog) {
  ModalStack().push_back(&dialog);
  if (ModalActionWaits()) {
    PostMessageW(dialog.Window(), kRunModalActionMessage, 0, 0);
  }
}

void LeaveModalLoop(Win32Dialog& dialog) {
  auto& stack = ModalStack();
  // Removal goes by address, so a dialog need not be the last entry.
  stack.erase(std::remove(stack.begin(), stack.end(), &dialog), stack.end());
}

Win32Dialog* InnermostModalDialog() {
  return ModalStack().empty() ? nullptr : ModalStack().back();
}

}  // namespace platform::win32
