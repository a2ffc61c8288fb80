// Where the keyboard focus goes, as the pages expect of the original dialog manager, kept
// by the window itself rather than left to the system's dialog manager (which forgets it
// when a control is disabled, leaves it on a page that is hidden, and knows one default
// button per window):
// - the focus of a window is its top-level dialog's: the control that has it, read back
//   from the system while the window is active and given back when it is activated again;
// - a control disabled while it has the focus keeps it for itself: the focus is moved to
//   the window first (no other control gets it, keys reach none), and enabling the
//   control gives it back, unless the focus was moved meanwhile;
// - a page hidden with the focus leaves it to the window, and the page shown next gives
//   it to its first control that Tab reaches;
// - Enter presses the push button with the focus, else the default button of the
//   innermost dialog that has one, and that button alone is drawn as the default;
// - a radio group is one tab stop, its checked button (the first when none is), and the
//   arrow keys move within the group, selecting the button they reach.
#include "platform/win32/windows_api.h"

#include <algorithm>

#include "platform/win32/win32_dialog.h"

namespace platform::win32 {
namespace {

bool Holds(HWND ancestor, HWND window) {
  return window != nullptr && (window == ancestor || IsChild(ancestor, window) != 0);
}

bool HasStyle(HWND window, LONG_PTR bits) {
  return (GetWindowLongPtrW(window, GWL_STYLE) & bits) == bits;
}

void SetTabStop(HWND control, bool on) {
  const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
  const LONG_PTR wanted = on ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
  if (wanted != style) {
    SetWindowLongPtrW(control, GWL_STYLE, wanted);
  }
}

bool IsModifierDown() {
  return (GetKeyState(VK_CONTROL) & 0x8000) != 0 || (GetKeyState(VK_MENU) & 0x8000) != 0 ||
         (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

}  // namespace

Win32Dialog& Win32Dialog::Root() {
  Win32Dialog* dialog = this;
  while (dialog->parent_ != nullptr) {
    dialog = dialog->parent_;
  }
  return *dialog;
}

const Win32Dialog& Win32Dialog::Root() const {
  return const_cast<Win32Dialog*>(this)->Root();
}

bool Win32Dialog::HasSystemFocus() const {
  return GetActiveWindow() == window_ || Holds(window_, GetFocus());
}

void Win32Dialog::SyncFocus() const {
  HWND now = GetFocus();
  if (!Holds(window_, now)) {
    return;  // another window is active: this one keeps what it had
  }
  if (FromWindow(now) != nullptr) {
    focus_ = nullptr;  // the window (or a page) itself: no control has it
    return;
  }
  focus_ = now;
  keptFor_ = nullptr;
}

bool Win32Dialog::IsShownInWindow(HWND control) const {
  HWND window = control;
  for (; window != nullptr && window != window_; window = GetParent(window)) {
    if (!HasStyle(window, WS_VISIBLE)) {
      return false;
    }
  }
  return window == window_;
}

bool Win32Dialog::CanTakeFocus(HWND control) const {
  return control != nullptr && IsWindow(control) != 0 && IsWindowEnabled(control) != 0 &&
         IsShownInWindow(control);
}

void Win32Dialog::MoveFocusTo(HWND control) {
  focus_ = control;
  keptFor_ = nullptr;
  if (HasSystemFocus()) {
    // The dialog manager's own move: an edit box's text is selected, as by Tab.
    SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    SyncFocus();
  }
}

void Win32Dialog::KeepFocusFor(HWND control) {
  focus_ = nullptr;
  keptFor_ = control;
  if (HasSystemFocus() && GetFocus() != window_) {
    keepingFocus_ = true;
    ::SetFocus(window_);
    keepingFocus_ = false;
  }
}

HWND Win32Dialog::FirstTabStop() const {
  for (HWND control = GetWindow(window_, GW_CHILD); control != nullptr;
       control = GetWindow(control, GW_HWNDNEXT)) {
    if (FromWindow(control) == nullptr && HasStyle(control, WS_TABSTOP) &&
        Root().CanTakeFocus(control)) {
      return control;
    }
  }
  return nullptr;
}

void Win32Dialog::OnActivate(bool active) {
  if (!active) {
    SyncFocus();  // kept for when the window is active again
    return;
  }
  HWND target = nullptr;
  if (focus_ != nullptr && CanTakeFocus(focus_)) {
    target = focus_;
  } else if (focus_ != nullptr || keptFor_ == nullptr) {
    target = FirstTabStop();
  }
  if (target != nullptr) {
    MoveFocusTo(target);
  } else {
    KeepFocusFor(keptFor_);
  }
  RefreshDefaultButtons();
}

void Win32Dialog::OnSetFocus() {
  // The window itself was given the focus (by the system, or to keep it): it passes it on
  // to its control, as the dialog manager would, unless it keeps it on purpose.
  if (keepingFocus_ || (focus_ == nullptr && keptFor_ != nullptr)) {
    return;
  }
  HWND target = focus_ != nullptr && CanTakeFocus(focus_) ? focus_ : FirstTabStop();
  if (target != nullptr) {
    focus_ = target;
    ::SetFocus(target);
  }
}

void Win32Dialog::LeaveFocusOfHidden() {
  Win32Dialog& root = Root();
  if (&root == this) {
    return;
  }
  root.SyncFocus();
  if (root.focus_ != nullptr && Holds(window_, root.focus_)) {
    root.KeepFocusFor(nullptr);
  }
}

void Win32Dialog::TakeFocusOnShow() {
  Win32Dialog& root = Root();
  if (&root == this) {
    return;
  }
  root.SyncFocus();
  if (root.focus_ == nullptr) {
    HWND kept = root.keptFor_;
    if (kept != nullptr && Holds(window_, kept) && root.CanTakeFocus(kept)) {
      root.MoveFocusTo(kept);  // given the focus while the page was still hidden
    } else if (kept == nullptr) {
      if (HWND first = FirstTabStop()) {
        root.MoveFocusTo(first);
      }
    }
  }
  root.RefreshDefaultButtons();
}

HWND Win32Dialog::KeyTarget() const {
  const Win32Dialog& root = Root();
  root.SyncFocus();
  return root.focus_ != nullptr ? root.focus_ : root.window_;
}

// ---- the operations of platform::Dialog on the focus

void Win32Dialog::SetFocus(int id) {
  HWND control = Control(id);
  if (control == nullptr) {
    return;
  }
  Win32Dialog& root = Root();
  if (root.CanTakeFocus(control)) {
    root.MoveFocusTo(control);
  } else {
    // Disabled, or its page is about to be shown: it gets the focus as soon as it can.
    root.KeepFocusFor(control);
  }
  root.RefreshDefaultButtons();
}

int Win32Dialog::FocusedControl() const {
  const Win32Dialog& root = Root();
  root.SyncFocus();
  HWND control = root.focus_ != nullptr ? root.focus_ : root.keptFor_;
  if (control == nullptr || GetParent(control) != window_) {
    return kNoId;
  }
  const int id = GetDlgCtrlID(control);
  return id == 0xFFFF ? kNoId : id;
}

void Win32Dialog::EnableControl(int id, bool enable) {
  HWND control = Control(id);
  if (control == nullptr || (IsWindowEnabled(control) != 0) == enable) {
    return;
  }
  Win32Dialog& root = Root();
  root.SyncFocus();
  if (!enable) {
    // Moved to the window before the control is disabled: a disabled control with the
    // focus would take keys, and the dialog manager would hand the focus on to another.
    if (root.focus_ == control) {
      root.KeepFocusFor(control);
    }
    EnableWindow(control, FALSE);
  } else {
    EnableWindow(control, TRUE);
    if (root.focus_ == nullptr && root.keptFor_ == control && root.CanTakeFocus(control)) {
      root.MoveFocusTo(control);
    }
  }
  root.RefreshDefaultButtons();
}

void Win32Dialog::SettleFocus() {
  Win32Dialog& root = Root();
  root.SyncFocus();
  HWND kept = root.keptFor_;
  root.keptFor_ = nullptr;
  if (root.focus_ != nullptr || kept == nullptr) {
    return;
  }
  HWND target = kept;
  if (!root.CanTakeFocus(kept)) {
    Win32Dialog* holder = FromWindow(GetParent(kept));
    target = holder != nullptr ? holder->FirstTabStop() : nullptr;
    if (target == nullptr) {
      target = root.FirstTabStop();
    }
  }
  if (target != nullptr) {
    root.MoveFocusTo(target);
  }
  root.RefreshDefaultButtons();
}

// ---- Enter and the default button

HWND Win32Dialog::EnterButton() const {
  SyncFocus();
  HWND focused = focus_;
  const Win32Dialog* inner = focused != nullptr ? FromWindow(GetParent(focused)) : nullptr;
  if (inner != nullptr) {
    const int id = GetDlgCtrlID(focused);
    if (std::find(inner->pushButtons_.begin(), inner->pushButtons_.end(), id) !=
        inner->pushButtons_.end()) {
      return focused;
    }
  } else {
    inner = this;
  }
  for (const Win32Dialog* dialog = inner; dialog != nullptr; dialog = dialog->parent_) {
    if (dialog->defaultButton_ != kNoId) {
      return dialog->Control(dialog->defaultButton_);
    }
  }
  return nullptr;
}

void Win32Dialog::ForEachDialog(const std::function<void(Win32Dialog&)>& visit) {
  visit(*this);
  for (const auto& child : children_) {
    child->ForEachDialog(visit);
  }
}

void Win32Dialog::RefreshDefaultButtons() {
  HWND enter = EnterButton();
  ForEachDialog([enter](Win32Dialog& dialog) {
    for (const int id : dialog.pushButtons_) {
      HWND button = dialog.Control(id);
      if (button == nullptr) {
        continue;
      }
      const LONG_PTR style = GetWindowLongPtrW(button, GWL_STYLE);
      const LONG_PTR type = button == enter ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
      if ((style & BS_TYPEMASK) != type) {
        SendMessageW(button, BM_SETSTYLE, static_cast<WPARAM>((style & ~BS_TYPEMASK) | type), TRUE);
      }
    }
  });
}

bool Win32Dialog::TakeDialogKey(const MSG& message) {
  if (message.message != WM_KEYDOWN) {
    return false;
  }
  HWND focused = KeyTarget();
  if (message.wParam == VK_RETURN) {
    if (focused != window_) {
      MSG copy = message;
      const LRESULT wants =
          SendMessageW(focused, WM_GETDLGCODE, message.wParam, reinterpret_cast<LPARAM>(&copy));
      if ((wants & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) != 0) {
        return false;  // a control that takes Enter itself
      }
    }
    HWND button = EnterButton();
    if (button == nullptr) {
      SendMessageW(window_, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    } else if (IsWindowEnabled(button) != 0) {
      SendMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                   reinterpret_cast<LPARAM>(button));
    }
    return true;
  }
  int direction = 0;
  switch (message.wParam) {
    case VK_DOWN:
    case VK_RIGHT:
      direction = 1;
      break;
    case VK_UP:
    case VK_LEFT:
      direction = -1;
      break;
    default:
      return false;
  }
  return focused != window_ && !IsModifierDown() && MoveInRadioGroup(focused, direction);
}

void Win32Dialog::AfterInput() {
  SyncFocus();
  RefreshDefaultButtons();
}

// ---- radio groups

const std::vector<int>* Win32Dialog::RadioGroupOf(int id) const {
  for (const std::vector<int>& group : radioGroups_) {
    if (std::find(group.begin(), group.end(), id) != group.end()) {
      return &group;
    }
  }
  return nullptr;
}

void Win32Dialog::RefreshRadioTabStops() {
  for (const std::vector<int>& group : radioGroups_) {
    int stop = group.front();
    for (const int id : group) {
      if (IsButtonChecked(id) != 0) {
        stop = id;
        break;
      }
    }
    for (const int id : group) {
      if (HWND button = Control(id)) {
        SetTabStop(button, id == stop);
      }
    }
  }
}

bool Win32Dialog::MoveInRadioGroup(HWND from, int direction) {
  Win32Dialog* dialog = FromWindow(GetParent(from));
  const std::vector<int>* group =
      dialog != nullptr ? dialog->RadioGroupOf(GetDlgCtrlID(from)) : nullptr;
  if (group == nullptr) {
    return false;
  }
  const auto count = static_cast<int>(group->size());
  const auto at = static_cast<int>(std::find(group->begin(), group->end(), GetDlgCtrlID(from)) -
                                   group->begin());
  for (int step = 1; step < count; ++step) {
    const int id =
        (*group)[static_cast<std::size_t>(((at + direction * step) % count + count) % count)];
    HWND next = dialog->Control(id);
    if (next != nullptr && CanTakeFocus(next)) {
      // Selected and told to the page, as a click would; checked before it takes the
      // focus, as a check mark drawn anew would lose the focus frame.
      for (const int other : *group) {
        dialog->CheckButton(other, other == id ? 1 : 0);
      }
      MoveFocusTo(next);
      SendMessageW(dialog->window_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(next));
      RefreshDefaultButtons();
      return true;
    }
  }
  return true;
}

}  // namespace platform::win32
