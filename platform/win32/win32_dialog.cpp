// The dialog windows: creation from a template, the dialog procedure, the window-level
// operations and the modal loop.
#include "platform/win32/windows_api.h"

#include "platform/win32/win32_dialog.h"

#include "platform/modal_actions.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "platform/win32/dialog_template_builder.h"
#include "platform/win32/held_list_drawing.h"
#include "platform/win32/win32_images.h"
#include "platform/win32/win32_modal.h"
#include "platform/win32/win32_text.h"

namespace platform::win32 {
namespace {

constexpr wchar_t kDialogProperty[] = L"HrefwiseDialog";

// The wait cursor of SetCursorShape, shown over every window of the program.
bool& WaitCursor() {
  static bool wait = false;
  return wait;
}

INT_PTR CALLBACK DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* dialog = reinterpret_cast<Win32Dialog*>(lParam);
    SetPropW(window, kDialogProperty, dialog);
  }
  Win32Dialog* dialog = Win32Dialog::FromWindow(window);
  if (dialog == nullptr) {
    return FALSE;
  }
  if (message == WM_INITDIALOG) {
    return dialog->HandleMessage(message, reinterpret_cast<WPARAM>(window), lParam);
  }
  return dialog->HandleMessage(message, wParam, lParam);
}

// The notifications that the platform passes on (dialog.h); the system's others (focus
// gained and lost, a radio button's double click, an edit box's scrolling) are not the
// pages' business.
bool IsPlatformNotification(HWND control, int code) {
  wchar_t name[16] = {};
  GetClassNameW(control, name, 16);
  if (lstrcmpiW(name, L"Button") == 0) {
    return code == BN_CLICKED;
  }
  if (lstrcmpiW(name, L"Static") == 0) {
    return code == STN_CLICKED;
  }
  if (lstrcmpiW(name, L"Edit") == 0) {
    return code == EN_CHANGE;
  }
  if (lstrcmpiW(name, L"ListBox") == 0) {
    return code == LBN_SELCHANGE || code == LBN_DBLCLK;
  }
  return false;
}

}  // namespace

Win32Dialog::Win32Dialog(const DialogTemplate& dialogTemplate, DialogProc proc, Win32Dialog* parent)
    : templateId_(dialogTemplate.id), proc_(std::move(proc)), parent_(parent) {
  std::vector<int>* group = nullptr;
  for (const ControlTemplate& control : dialogTemplate.controls) {
    if ((control.styles & style::kGroupStart) != 0 || control.kind == ControlKind::GroupBox) {
      group = nullptr;  // the next radio button opens a new group
    }
    if (control.id == kNoId) {
      continue;
    }
    switch (control.kind) {
      case ControlKind::DefaultPushButton:
        if (defaultButton_ == kNoId) {
          defaultButton_ = control.id;
        }
        [[fallthrough]];
      case ControlKind::PushButton:
        pushButtons_.push_back(control.id);
        break;
      case ControlKind::RadioButton:
        if (group == nullptr) {
          group = &radioGroups_.emplace_back();
        }
        group->push_back(control.id);
        break;
      default:
        break;
    }
  }
}

std::unique_ptr<Win32Dialog> Win32Dialog::Create(const DialogTemplate& dialogTemplate,
                                                 DialogProc proc, Win32Dialog* parent, HWND owner) {
  if (dialogTemplate.cx <= 0 || dialogTemplate.cy <= 0) {
    return nullptr;
  }
  std::unique_ptr<Win32Dialog> dialog(new Win32Dialog(dialogTemplate, std::move(proc), parent));
  const std::vector<DWORD> words = BuildDialogTemplate(dialogTemplate);
  HWND parentWindow = parent != nullptr ? parent->Window() : owner;
  HWND window = CreateDialogIndirectParamW(
      GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(words.data()), parentWindow,
      DialogProcedure, reinterpret_cast<LPARAM>(dialog.get()));
  if (window == nullptr) {
    return nullptr;
  }
  return dialog;
}

Win32Dialog::~Win32Dialog() {
  children_.clear();
  if (window_ != nullptr) {
    ReleaseListDrawing(window_);
    RemovePropW(window_, kDialogProperty);
    DestroyWindow(window_);
  }
  for (auto& [id, bitmap] : images_) {
    DeleteObject(bitmap);
  }
  for (auto& [id, cursor] : cursors_) {
    DestroyCursor(cursor);
  }
  for (HICON icon : {icon_, smallIcon_}) {
    if (icon != nullptr) {
      DestroyIcon(icon);
    }
  }
}

Win32Dialog* Win32Dialog::FromWindow(HWND window) {
  return static_cast<Win32Dialog*>(GetPropW(window, kDialogProperty));
}

bool Win32Dialog::Deliver(const Message& message) {
  return proc_ && proc_(*this, message);
}

INT_PTR Win32Dialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      window_ = reinterpret_cast<HWND>(wParam);
      Deliver(Message{MessageKind::Init});
      RefreshRadioTabStops();
      if (parent_ == nullptr) {
        // Keyboard users must see where they are: the focus frame and the underlined
        // letters are drawn from the start, not only after a first key.
        SendMessageW(window_, WM_CHANGEUISTATE,
                     MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
        RefreshDefaultButtons();
      }
      return FALSE;  // the window gives the focus itself, once it is active
    case WM_ACTIVATE:
      if (parent_ != nullptr || HIWORD(wParam) != 0) {
        return FALSE;  // minimised: the system's own handling
      }
      OnActivate(LOWORD(wParam) != WA_INACTIVE);
      return TRUE;
    case WM_SETFOCUS:
      if (parent_ != nullptr) {
        return FALSE;
      }
      OnSetFocus();
      return TRUE;
    case WM_SHOWWINDOW:
      // Only the window's own show and hide; a parent shown or hidden is not one.
      if (lParam == 0) {
        Deliver(Message{MessageKind::Show, 0, 0, wParam != 0});
      }
      return FALSE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int code = HIWORD(wParam);
      HWND control = reinterpret_cast<HWND>(lParam);
      if (control != nullptr && !IsPlatformNotification(control, code)) {
        return TRUE;
      }
      Deliver(Message{MessageKind::Command, id == 0xFFFF ? kNoId : id, code});
      if (code == BN_CLICKED && RadioGroupOf(id) != nullptr) {
        RefreshRadioTabStops();  // the checked button is the group's tab stop
      }
      // A click may have given a push button the focus, or the page moved it.
      Root().AfterInput();
      return TRUE;
    }
    case WM_CLOSE:
      if (!Deliver(Message{MessageKind::Close})) {
        Deliver(Message{MessageKind::Command, kIdCancel, 0});
      }
      return TRUE;
    case WM_HELP:
      // Not handled by a child: DefDlgProc passes it on to the parent.
      return Deliver(Message{MessageKind::Help}) ? TRUE : FALSE;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
      const auto colour = textColours_.find(id);
      if (colour == textColours_.end()) {
        return FALSE;
      }
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, colour->second);
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_SETCURSOR: {
      HCURSOR cursor = nullptr;
      if (WaitCursor()) {
        cursor = LoadCursorW(nullptr, IDC_WAIT);
      } else {
        const auto own = cursors_.find(GetDlgCtrlID(reinterpret_cast<HWND>(wParam)));
        cursor = own != cursors_.end() ? own->second : nullptr;
      }
      if (cursor == nullptr) {
        return FALSE;
      }
      SetCursor(cursor);
      SetWindowLongPtrW(window_, DWLP_MSGRESULT, TRUE);
      return TRUE;
    }
    case kRunModalActionMessage:
      RunNextModalAction(*this);
      return TRUE;
    default:
      return FALSE;
  }
}

int Win32Dialog::TemplateId() const {
  return templateId_;
}

Dialog* Win32Dialog::Parent() const {
  return parent_ != nullptr ? parent_ : owner_;
}

void Win32Dialog::SetText(std::string_view text) {
  SetWindowTextW(window_, Wide(text).c_str());
}

std::string Win32Dialog::Text() const {
  const int length = GetWindowTextLengthW(window_);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window_, text.data(), length + 1)));
  return Narrow(text);
}

void Win32Dialog::Show(bool show) {
  if (show == IsShown()) {
    return;
  }
  if (!show) {
    LeaveFocusOfHidden();
  }
  ShowWindow(window_, show ? SW_SHOW : SW_HIDE);
  if (show) {
    TakeFocusOnShow();
  }
}

bool Win32Dialog::IsShown() const {
  return (GetWindowLongPtrW(window_, GWL_STYLE) & WS_VISIBLE) != 0;
}

void Win32Dialog::Update() {
  ReleaseListDrawing(window_);
  RedrawWindow(window_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void Win32Dialog::Move(int x, int y) {
  SetWindowPos(window_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

Rect Win32Dialog::Geometry() const {
  RECT box{};
  GetWindowRect(window_, &box);
  if (parent_ != nullptr) {
    MapWindowPoints(HWND_DESKTOP, parent_->Window(), reinterpret_cast<POINT*>(&box), 2);
  }
  return Rect{box.left, box.top, box.right - box.left, box.bottom - box.top};
}

Rect Win32Dialog::MapDialogRect(const Rect& du) const {
  RECT box{du.x, du.y, du.x + du.width, du.y + du.height};
  ::MapDialogRect(window_, &box);
  return Rect{box.left, box.top, box.right - box.left, box.bottom - box.top};
}

DialogBaseUnits Win32Dialog::BaseUnits() const {
  RECT box{0, 0, 4, 8};
  ::MapDialogRect(window_, &box);
  return DialogBaseUnits{box.right, box.bottom};
}

void Win32Dialog::PostCommand(int id, int code) {
  PostMessageW(window_, WM_COMMAND, MAKEWPARAM(id, code), 0);
}

void Win32Dialog::End(int result) {
  if (parent_ != nullptr) {
    return;
  }
  ended_ = true;
  result_ = result;
  PostMessageW(window_, WM_NULL, 0, 0);  // wakes the modal loop
}

bool Win32Dialog::SetIcon(int iconResource) {
  const auto bytes = FindResource(kIconResourceType, iconResource);
  const std::optional<RgbaImage> picture = bytes ? DecodePngFile(*bytes) : std::nullopt;
  if (!picture) {
    return false;
  }
  // The title bar's and the task switcher's sizes, each shrunk from the one picture.
  HICON big = IconFromPicture(*picture, GetSystemMetrics(SM_CXICON));
  HICON small = IconFromPicture(*picture, GetSystemMetrics(SM_CXSMICON));
  if (big == nullptr || small == nullptr) {
    for (HICON icon : {big, small}) {
      if (icon != nullptr) {
        DestroyIcon(icon);
      }
    }
    return false;
  }
  SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
  for (HICON icon : {icon_, smallIcon_}) {
    if (icon != nullptr) {
      DestroyIcon(icon);
    }
  }
  icon_ = big;
  smallIcon_ = small;
  return true;
}

void Win32Dialog::BringToFront() {
  if (IsIconic(window_)) {
    ShowWindow(window_, SW_RESTORE);
  }
  SetForegroundWindow(window_);
  SetActiveWindow(window_);
}

HWND Win32Dialog::Control(int id) const {
  return id == kNoId ? nullptr : GetDlgItem(window_, id);
}

bool RouteDialogMessage(MSG& message) {
  if (message.hwnd == nullptr) {
    return false;
  }
  HWND root = GetAncestor(message.hwnd, GA_ROOT);
  Win32Dialog* dialog = root != nullptr ? Win32Dialog::FromWindow(root) : nullptr;
  if (dialog == nullptr) {
    return false;
  }
  if (dialog->TakeDialogKey(message)) {
    return true;
  }
  const bool handled = IsDialogMessageW(root, &message) != 0;
  // Keys and mouse buttons move the focus; the mouse moving over the window does not.
  const bool input = (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) ||
                     (message.message > WM_MOUSEMOVE && message.message <= WM_MOUSELAST);
  // The window may have ended meanwhile (a key that closed it).
  if (input && IsWindow(root) != 0) {
    if (Win32Dialog* still = Win32Dialog::FromWindow(root)) {
      still->AfterInput();
    }
  }
  return handled;
}

// ---- the services of platform/ui.h that work on dialogs and the message queue

int RunModal(const DialogTemplate& dialogTemplate, DialogProc proc, Dialog* owner) {
  HWND ownerWindow = nullptr;
  if (auto* ownerDialog = dynamic_cast<Win32Dialog*>(owner)) {
    ownerWindow = GetAncestor(ownerDialog->Window(), GA_ROOT);
  }
  std::unique_ptr<Win32Dialog> dialog =
      Win32Dialog::Create(dialogTemplate, std::move(proc), nullptr, ownerWindow);
  if (!dialog) {
    return -1;
  }
  dialog->SetOwner(owner);
  const bool ownerEnabled = ownerWindow != nullptr && IsWindowEnabled(ownerWindow) != 0;
  if (ownerEnabled) {
    EnableWindow(ownerWindow, FALSE);
  }
  dialog->Show(true);
  EnterModalLoop(*dialog);
  bool quit = false;
  int quitCode = 0;
  MSG message{};
  while (!dialog->Ended()) {
    ReleaseListDrawing();  // what changed is drawn before the loop waits
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      quit = true;
      quitCode = static_cast<int>(message.wParam);
      PostQuitMessage(quitCode);  // for the loops outside this one
      break;
    }
    if (got < 0) {
      break;
    }
    if (!RouteDialogMessage(message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  LeaveModalLoop(*dialog);
  if (ownerEnabled) {
    EnableWindow(ownerWindow, TRUE);
    SetActiveWindow(ownerWindow);
  }
  const int result = dialog->Result();
  dialog.reset();
  if (quit) {
    // The repost above would end this loop's caller's next GetMessage: keep it queued.
    return quitCode;
  }
  return result;
}

void SetWaitCursor(bool wait) {
  WaitCursor() = wait;
  SetCursor(LoadCursorW(nullptr, wait ? IDC_WAIT : IDC_ARROW));
}

}  // namespace platform::win32

namespace platform {

int RunModalDialog(const DialogTemplate& dialogTemplate, DialogProc proc, Dialog* owner) {
  return win32::RunModal(dialogTemplate, std::move(proc), owner);
}

Dialog* CreateChildDialog(const DialogTemplate& dialogTemplate, DialogProc proc, Dialog& parent) {
  auto* owner = dynamic_cast<win32::Win32Dialog*>(&parent);
  if (owner == nullptr || dialogTemplate.controls.empty()) {
    return nullptr;
  }
  std::unique_ptr<win32::Win32Dialog> child =
      win32::Win32Dialog::Create(dialogTemplate, std::move(proc), owner, nullptr);
  if (!child) {
    return nullptr;
  }
  win32::Win32Dialog* raw = child.get();
  owner->AdoptChild(std::move(child));
  return raw;
}

void PostQuit(int code) {
  PostQuitMessage(code);
}

namespace {

// Esc presses that pumping took off the queue, for the next PollEscape: a long job that
// pumps between its looks for Esc must not lose a press to the pump.
bool& EscapeTakenByPump() {
  static bool taken = false;
  return taken;
}

}  // namespace

void PumpMessages() {
  MSG message{};
  for (;;) {
    // The lists changed since the last paint are drawn by this pump, also those that a
    // message it handed on changed.
    win32::ReleaseListDrawing();
    if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) == 0) {
      return;
    }
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));  // left for the modal loop
      return;
    }
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
      EscapeTakenByPump() = true;
    }
    if (!win32::RouteDialogMessage(message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

int PollEscape() {
  // The key now, or a press since the last look; and an Esc waiting in the queue, taken
  // off it so that it does not also cancel a dialog later.
  int pressed = (GetAsyncKeyState(VK_ESCAPE) & 0x8001) != 0 || EscapeTakenByPump() ? 1 : 0;
  EscapeTakenByPump() = false;
  MSG message{};
  while (PeekMessageW(&message, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE) != 0 &&
         message.wParam == VK_ESCAPE) {
    PeekMessageW(&message, message.hwnd, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE);
    pressed = 1;
  }
  return pressed;
}

void SetCursorShape(CursorShape shape) {
  win32::SetWaitCursor(shape == CursorShape::Wait);
}

Colour GetSystemColour(SystemColour which) {
  return GetSysColor(which == SystemColour::Face ? COLOR_BTNFACE : COLOR_BTNTEXT);
}

void TerminateProcess(int code) {
  ::TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
  ExitProcess(static_cast<UINT>(code));
}

}  // namespace platform
