// The modal loops that run (innermost last) and the actions queued for the next modal
// dialog (the test harness's WhenModalShown): RunModal enters and leaves, the dialog
// procedure runs the queued action when its message arrives.
#pragma once

#include "platform/win32/windows_api.h"

#include <functional>

namespace platform {
class Dialog;
}

namespace platform::win32 {

class Win32Dialog;

// Posted to a modal dialog whose loop has started while an action waits.
inline constexpr UINT kRunModalActionMessage = WM_APP + 0x4D;

void EnterModalLoop(Win32Dialog& dialog);
void LeaveModalLoop(Win32Dialog& dialog);
Win32Dialog* InnermostModalDialog();

}  // namespace platform::win32
