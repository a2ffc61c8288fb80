// The Win32 side of the page-test API (platform/testing/test_harness.h): dialogs found
// through their windows, and what a user does, given to the controls as the system's own
// messages (BM_CLICK, EM_REPLACESEL, the list box's mouse messages, key messages through
// the dialog manager).
#include "platform/win32/windows_api.h"

#include "platform/testing/test_harness.h"

#include <vector>

#include "platform/ui.h"
#include "platform/win32/held_list_drawing.h"
#include "platform/win32/win32_dialog.h"
#include "platform/win32/win32_modal.h"
#include "platform/win32/win32_text.h"

namespace platform::testing {
namespace {

using win32::Win32Dialog;

// Casts by reference, so a Dialog that is not a Win32Dialog throws std::bad_cast here and no null
// reaches the callers.
Win32Dialog& Native(Dialog& dialog) {
  return dynamic_cast<Win32Dialog&>(dialog);
}

// True when all of `bits` are set; one missing bit of a combined mask gives false.
bool HasStyle(HWND window, LONG_PTR bits) {
  return (GetWindowLongPtrW(window, GWL_STYLE) & bits) == bits;
}

// Window classes are compared without regard to case. A null window, or one whose class name can't
// be read, matches nothing, so callers can pass ControlWindow's result straight in.
bool IsClass(HWND window, const wchar_t* name) {
  wchar_t found[32] = {};
  return window != nullptr && GetClassNameW(window, found, 32) > 0 && lstrcmpiW(found, name) == 0;
}

// What a list box's parent hears from the user's own selections (a notifying list only).
void NotifyParent(HWND list, int code) {
  // List boxes send these notifications for user input, not for LB_SETSEL or LB_SETCURSEL, so
  // selections made by message have to be announced here. The send is synchronous: the parent's
  // handler has finished when this returns.
  if (HasStyle(list, LBS_NOTIFY)) {
    SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), code),
                 reinterpret_cast<LPARAM>(list));
  }
}

std::vector<int> SelectedRows(HWND list) {
  // LB_GETSELCOUNT and LB_GETSELITEMS work for multiple-selection lists only, so a
  // single-selection list is asked for its current row instead; LB_ERR (-1), no selection, becomes
  // an empty vector.
  if (!HasStyle(list, LBS_EXTENDEDSEL) && !HasStyle(list, LBS_MULTIPLESEL)) {
    const int row = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
    return row < 0 ? std::vector<int>{} : std::vector<int>{row};
  }
  const int count = static_cast<int>(SendMessageW(list, LB_GETSELCOUNT, 0, 0));
  std::vector<int> rows(static_cast<std::size_t>(count > 0 ? count : 0));
  if (count > 0) {
    SendMessageW(list, LB_GETSELITEMS, static_cast<WPARAM>(count),
                 reinterpret_cast<LPARAM>(rows.data()));
  }
  return rows;
}

// Carries the wanted template id into the window enumeration and its finds out; `hidden` is the
// fallback for when no visible dialog matches.
struct DialogSearch {
  int templateId;
  Win32Dialog* shown = nullptr;
  Win32Dialog* hidden = nullptr;
};

// Enumeration callback: windows that are not dialogs of the wanted template are passed over. It
// returns FALSE, which ends the walk, once a visible match is held; a hidden match lets the walk
// go on in case a visible one follows.
BOOL CALLBACK LookAtWindow(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<DialogSearch*>(data);
  Win32Dialog* dialog = Win32Dialog::FromWindow(window);
  if (dialog != nullptr && dialog->TemplateId() == search.templateId) {
    if (IsWindowVisible(window) != 0 && search.shown == nullptr) {
      search.shown = dialog;
    } else if (search.hidden == nullptr) {
      search.hidden = dialog;
    }
  }
  return search.shown == nullptr ? TRUE : FALSE;
}

BOOL CALLBACK LookAtTopLevel(HWND window, LPARAM data) {
  LookAtWindow(window, data);
  // EnumChildWindows descends through all levels, so dialogs placed inside other dialogs are found
  // too. A FALSE from its callback ends just this inner walk, hence the second test below to end
  // the outer one.
  EnumChildWindows(window, LookAtWindow, data);
  return reinterpret_cast<DialogSearch*>(data)->shown == nullptr ? TRUE : FALSE;
}

// One key's message through the dialog manager, as the modal loop hands it on.
void DeliverKey(HWND target, UINT message, WPARAM key) {
  const UINT scan = MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
  // Builds the key message's lParam: repeat count 1 in the low word, scan code from bit 16. Scan
  // code 1 gives 0x00010001 for the press and, with bits 30 and 31 added, 0xC0010001 for the
  // release.
  LPARAM flags = 1 | (static_cast<LPARAM>(scan) << 16);
  if (message == WM_KEYUP) {
    flags |= static_cast<LPARAM>(3) << 30;  // previous state down, being released
  }
  MSG msg{target, message, key, flags, static_cast<DWORD>(GetMessageTime()), {}};
  // Keys the dialog manager does not take go on to the control itself. A character that
  // TranslateMessage makes of them is posted, so it arrives when messages are next pumped.
  if (!win32::RouteDialogMessage(msg)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace

std::unique_ptr<Dialog> BuildDialog(const DialogTemplate& dialogTemplate, DialogProc proc,
                                    Dialog* owner) {
  HWND ownerWindow = nullptr;
  if (auto* native = dynamic_cast<Win32Dialog*>(owner)) {
    // A top-level window is owned by another top-level window, so an owner that sits inside
    // another window is replaced by its root. SetOwner below still gets the dialog the caller
    // named. A null owner leaves the handle null.
    ownerWindow = GetAncestor(native->Window(), GA_ROOT);
  }
  std::unique_ptr<Win32Dialog> dialog =
      Win32Dialog::Create(dialogTemplate, std::move(proc), nullptr, ownerWindow);
  if (dialog) {
    dialog->SetOwner(owner);
  }
  return dialog;
}

Dialog* CurrentModalDialog() {
  return win32::InnermostModalDialog();
}

Dialog* FindDialog(int templateId) {
  DialogSearch search{templateId};
  // Searches the calling thread's windows only. A visible dialog wins over a hidden one; null
  // means that neither was found.
  EnumThreadWindows(GetCurrentThreadId(), LookAtTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.shown != nullptr ? search.shown : search.hidden;
}

void Click(Dialog& dialog, int id) {
  HWND control = Native(dialog).ControlWindow(id);
  // A missing or disabled control swallows the click, as a disabled one does for a user.
  if (control == nullptr || IsWindowEnabled(control) == 0) {
    return;
  }
  if (IsClass(control, L"Button")) {
    SendMessageW(control, BM_CLICK, 0, 0);
  } else if (IsClass(control, L"Static") && HasStyle(control, SS_NOTIFY)) {
    // A static control has no counterpart to BM_CLICK, so its parent is sent the STN_CLICKED
    // command that a real click would cause.
    SendMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), STN_CLICKED),
                 reinterpret_cast<LPARAM>(control));
  }
}

void TypeText(Dialog& dialog, int id, std::string_view text) {
  HWND control = Native(dialog).ControlWindow(id);
  if (!IsClass(control, L"Edit") || IsWindowEnabled(control) == 0) {
    return;
  }
  // Selecting everything first makes the new text replace the old; an empty `text` therefore
  // clears the field. The wide temporary below lives until SendMessageW returns, so its pointer
  // holds for the whole call.
  SendMessageW(control, EM_SETSEL, 0, -1);
  SendMessageW(control, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(win32::Wide(text).c_str()));
}

void UserSelectListItems(Dialog& dialog, int id, const std::vector<int>& rows) {
  HWND list = Native(dialog).ControlWindow(id);
  if (!IsClass(list, L"ListBox") || IsWindowEnabled(list) == 0) {
    return;
  }
  // Kept for comparison at the end: the parent hears one LBN_SELCHANGE for the whole change, and
  // none when the selection ends as it began.
  const std::vector<int> before = SelectedRows(list);
  const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  if (HasStyle(list, LBS_EXTENDEDSEL) || HasStyle(list, LBS_MULTIPLESEL)) {
    // Row -1 addresses all rows, so the old selection is cleared before the wanted rows are added;
    // rows outside the list are skipped.
    SendMessageW(list, LB_SETSEL, FALSE, -1);
    for (const int row : rows) {
      if (row >= 0 && row < count) {
        SendMessageW(list, LB_SETSEL, TRUE, row);
      }
    }
  } else {
    // A single-selection list takes the first row in range: {9, 2} on a list of five selects row
    // 2. With none in range, -1 clears the selection.
    int chosen = -1;
    for (const int row : rows) {
      if (row >= 0 && row < count) {
        chosen = row;
        break;
      }
    }
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
  }
  if (SelectedRows(list) != before) {
    NotifyParent(list, LBN_SELCHANGE);
  }
}

void UserDoubleClickListItem(Dialog& dialog, int id, int row) {
  HWND list = Native(dialog).ControlWindow(id);
  if (!IsClass(list, L"ListBox") || IsWindowEnabled(list) == 0 || row < 0 ||
      row >= static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0))) {
    return;
  }
  // The selection comes first, as in a real double-click, so a handler of LBN_DBLCLK already finds
  // the row selected. LBN_DBLCLK is sent even when the row was selected before.
  UserSelectListItems(dialog, id, {row});
  NotifyParent(list, LBN_DBLCLK);
}

bool ClickListLine(Dialog& dialog, int id, int line) {
  HWND list = Native(dialog).ControlWindow(id);
  if (!IsClass(list, L"ListBox") || IsWindowEnabled(list) == 0 || line < 0 ||
      line >= static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0))) {
    return false;
  }
  // A user clicks on what the screen shows, which the program has painted by then.
  win32::ReleaseListDrawing(list);
  RECT box{};
  if (SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(line),
                   reinterpret_cast<LPARAM>(&box)) == LB_ERR) {
    return false;
  }
  // Aims at the middle of the row in the list's client coordinates: a box from (0, 16) to (100,
  // 32) gives (50, 24). The list handles the mouse messages itself, so NotifyParent is not used
  // here.
  const LPARAM at = MAKELPARAM((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(list, WM_LBUTTONUP, 0, at);
  return true;
}

void PressKey(Dialog& dialog, Key key) {
  WPARAM code = VK_F1;
  bool shift = false;
  switch (key) {
    case Key::Enter:
      code = VK_RETURN;
      break;
    case Key::Escape:
      code = VK_ESCAPE;
      break;
    case Key::F1:
      code = VK_F1;
      break;
    case Key::Tab:
      code = VK_TAB;
      break;
    case Key::ShiftTab:
      code = VK_TAB;
      shift = true;
      break;
    case Key::Space:
      code = VK_SPACE;
      break;
    case Key::Up:
      code = VK_UP;
      break;
    case Key::Down:
      code = VK_DOWN;
      break;
    case Key::Left:
      code = VK_LEFT;
      break;
    case Key::Right:
      code = VK_RIGHT;
      break;
  }
  // The control with the window's focus, or the window itself when none has it.
  auto focusInDialog = [&]() -> HWND { return Native(dialog).KeyTarget(); };
  // The dialog manager reads Shift from the keyboard state, as for a real key.
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  // Shift's own byte is kept so that it can be put back after the key; 0x80 below is the bit that
  // marks a key as down.
  const BYTE shiftBefore = keys[VK_SHIFT];
  if (shift) {
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
  }
  // The target is looked up anew for each half of the key. The dialog object is used again after
  // the press, so it must still exist then, even if the press ended the box.
  DeliverKey(focusInDialog(), WM_KEYDOWN, code);
  // The release goes where the focus is now (Tab moved it), as a real key's would.
  DeliverKey(focusInDialog(), WM_KEYUP, code);
  if (shift) {
    // The state is read again and just Shift's byte put back, so other changes made while the key
    // was handled are kept.
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shiftBefore;
    SetKeyboardState(keys);
  }
}

void InjectEscape() {
  // The keys are posted, not sent: they wait until a message loop of this thread takes them.
  // Without a focused or active window they go to the thread's queue with no window.
  HWND target = GetFocus();
  if (target == nullptr) {
    target = GetActiveWindow();
  }
  const LPARAM down = 1 | (static_cast<LPARAM>(MapVirtualKeyW(VK_ESCAPE, MAPVK_VK_TO_VSC)) << 16);
  const LPARAM up = down | (static_cast<LPARAM>(3) << 30);
  if (target != nullptr) {
    PostMessageW(target, WM_KEYDOWN, VK_ESCAPE, down);
    PostMessageW(target, WM_KEYUP, VK_ESCAPE, up);
  } else {
    PostThreadMessageW(GetCurrentThreadId(), WM_KEYDOWN, VK_ESCAPE, down);
    PostThreadMessageW(GetCurrentThreadId(), WM_KEYUP, VK_ESCAPE, up);
  }
}

void RequestClose(Dialog& dialog) {
  // WM_CLOSE is what a click on the close box leads to. It goes to the root window, which carries
  // the frame, and is handled before this returns.
  SendMessageW(GetAncestor(Native(dialog).Window(), GA_ROOT), WM_CLOSE, 0, 0);
}

}  // namespace platform::testing
