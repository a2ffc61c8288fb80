// The test mode's hands and eyes over Win32 (platform/test_mode/backend.h): controls
// used through the messages a mouse click or typing produces, keys through the system's
// keyboard input (so the dialog manager routes Enter, Esc and Tab and F1 asks for help),
// pictures read back from the screen, and a thread timer as the tick that every message
// loop of the thread delivers. The driver works on the windows itself while the page-test
// API (platform/testing/) has no Win32 side; with one, harness_script_driver.h takes its
// place as it does for Qt.
#include "platform/win32/windows_api.h"

#include "platform/test_mode/backend.h"
#include "platform/test_mode/png_writer.h"
#include "platform/win32/win32_dialog.h"
#include "platform/win32/win32_text.h"
#include "shared/fs/file_system.h"

namespace platform::test_mode {
namespace {

using win32::Win32Dialog;

struct DialogSearch {
  int templateId = 0;
  Win32Dialog* shown = nullptr;
  Win32Dialog* hidden = nullptr;
};

void Consider(HWND window, DialogSearch& search) {
  Win32Dialog* dialog = Win32Dialog::FromWindow(window);
  if (dialog == nullptr || dialog->TemplateId() != search.templateId) {
    return;
  }
  // Enumeration runs from the top of the z-order: the first shown one is the one in view.
  if (IsWindowVisible(window) != 0) {
    if (search.shown == nullptr) {
      search.shown = dialog;
    }
  } else if (search.hidden == nullptr) {
    search.hidden = dialog;
  }
}

BOOL CALLBACK VisitChild(HWND window, LPARAM search) {
  Consider(window, *reinterpret_cast<DialogSearch*>(search));
  return TRUE;
}

BOOL CALLBACK VisitTopLevel(HWND window, LPARAM search) {
  Consider(window, *reinterpret_cast<DialogSearch*>(search));
  EnumChildWindows(window, VisitChild, search);
  return TRUE;
}

HWND WindowOf(Dialog& dialog) {
  auto* own = dynamic_cast<Win32Dialog*>(&dialog);
  return own != nullptr ? own->Window() : nullptr;
}

HWND UsableControl(Dialog& dialog, int id) {
  HWND window = WindowOf(dialog);
  HWND control = window != nullptr ? GetDlgItem(window, id) : nullptr;
  if (control == nullptr || IsWindowVisible(control) == 0 || IsWindowEnabled(control) == 0) {
    return nullptr;
  }
  return control;
}

bool IsClass(HWND window, const wchar_t* name) {
  wchar_t className[32] = {};
  GetClassNameW(window, className, 32);
  return lstrcmpiW(className, name) == 0;
}

UINT VirtualKey(ScriptKey key) {
  switch (key) {
    case ScriptKey::Enter:
      return VK_RETURN;
    case ScriptKey::Escape:
      return VK_ESCAPE;
    case ScriptKey::F1:
      return VK_F1;
    case ScriptKey::Tab:
      return VK_TAB;
    case ScriptKey::Space:
      return VK_SPACE;
    case ScriptKey::Up:
      return VK_UP;
    case ScriptKey::Down:
      return VK_DOWN;
    case ScriptKey::Left:
      return VK_LEFT;
    case ScriptKey::Right:
      return VK_RIGHT;
  }
  return VK_RETURN;
}

BOOL CALLBACK PaintNow(HWND window, LPARAM /*unused*/) {
  RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  return TRUE;
}

std::optional<Bitmap> ReadScreen() {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  std::optional<Bitmap> picture = Bitmap::Create(width, height, 32);
  if (!picture) {
    return std::nullopt;
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // bottom-up, as Bitmap keeps its rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP target = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ previous = SelectObject(memory, target);
  const bool copied = BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY | CAPTUREBLT) != 0;
  SelectObject(memory, previous);
  const bool read = copied && GetDIBits(memory, target, 0, static_cast<UINT>(height),
                                        picture->pixels.data(), &info, DIB_RGB_COLORS) == height;
  DeleteObject(target);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  if (!read) {
    return std::nullopt;
  }
  return picture;
}

class Win32ScriptDriver final : public ScriptDriver {
 public:
  Dialog* FindDialog(int templateId) override {
    DialogSearch search{templateId};
    EnumThreadWindows(GetCurrentThreadId(), VisitTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.shown != nullptr ? search.shown : search.hidden;
  }

  bool Click(Dialog& dialog, int id) override {
    HWND control = UsableControl(dialog, id);
    if (control == nullptr) {
      return false;
    }
    if (IsClass(control, L"Static")) {
      // A clickable text tells its dialog; any other text takes the click silently.
      if ((GetWindowLongPtrW(control, GWL_STYLE) & SS_NOTIFY) != 0) {
        SendMessageW(WindowOf(dialog), WM_COMMAND, MAKEWPARAM(id, STN_CLICKED),
                     reinterpret_cast<LPARAM>(control));
      }
      return true;
    }
    SendMessageW(control, BM_CLICK, 0, 0);
    return true;
  }

  bool TypeText(Dialog& dialog, int id, std::string_view text) override {
    HWND control = UsableControl(dialog, id);
    if (control == nullptr) {
      return false;
    }
    ::SetFocus(control);
    SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(win32::Wide(text).c_str()));
    return true;
  }

  bool SelectListItem(Dialog& dialog, int id, int row) override {
    HWND control = UsableControl(dialog, id);
    if (control == nullptr || row < 0 || row >= SendMessageW(control, LB_GETCOUNT, 0, 0)) {
      return false;
    }
    const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
    ::SetFocus(control);
    if ((style & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) != 0) {
      SendMessageW(control, LB_SETSEL, FALSE, -1);
      SendMessageW(control, LB_SETSEL, TRUE, row);
      SendMessageW(control, LB_SETCARETINDEX, static_cast<WPARAM>(row), FALSE);
    } else {
      SendMessageW(control, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    }
    // A selection made by messages goes untold; the user's click is told.
    if ((style & LBS_NOTIFY) != 0) {
      SendMessageW(WindowOf(dialog), WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(control));
    }
    return true;
  }

  bool PressKey(Dialog& dialog, ScriptKey key) override {
    // Keys come as the keyboard gives them, to the window in front: the system's own
    // handling (F1's help request, the key state that PollEscape reads) sees them too.
    // A window that another one pushed back is first brought forward, as the user's
    // click on it would.
    if (!IsInFront(dialog)) {
      SetForegroundWindow(GetAncestor(WindowOf(dialog), GA_ROOT));
      if (!IsInFront(dialog)) {
        return false;
      }
    }
    INPUT presses[2] = {};
    for (INPUT& press : presses) {
      press.type = INPUT_KEYBOARD;
      press.ki.wVk = static_cast<WORD>(VirtualKey(key));
      press.ki.wScan = static_cast<WORD>(MapVirtualKeyW(press.ki.wVk, MAPVK_VK_TO_VSC));
    }
    presses[1].ki.dwFlags = KEYEVENTF_KEYUP;
    return SendInput(2, presses, sizeof(INPUT)) == 2;
  }

  void RequestClose(Dialog& dialog) override {
    PostMessageW(GetAncestor(WindowOf(dialog), GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
  }

  bool IsInFront(Dialog& dialog) override { return IsDialogInFront(dialog); }
  std::string FrontWindowTitle() override { return test_mode::FrontWindowTitle(); }
  bool SaveScreen(const std::string& path) override { return SaveScreenPicture(path); }
};

std::function<void()>& Tick() {
  static std::function<void()> tick;
  return tick;
}

void CALLBACK OnTimer(HWND /*window*/, UINT /*message*/, UINT_PTR /*id*/, DWORD /*time*/) {
  if (Tick()) {
    Tick()();
  }
}

}  // namespace

bool IsDialogInFront(Dialog& dialog) {
  return GetForegroundWindow() == GetAncestor(WindowOf(dialog), GA_ROOT);
}

std::string FrontWindowTitle() {
  HWND front = GetForegroundWindow();
  wchar_t title[256] = {};
  if (front != nullptr) {
    GetWindowTextW(front, title, 256);
  }
  return win32::Narrow(title);
}

bool SaveScreenPicture(const std::string& path) {
  EnumThreadWindows(GetCurrentThreadId(), PaintNow, 0);
  GdiFlush();
  const std::optional<Bitmap> screen = ReadScreen();
  if (!screen) {
    return false;
  }
  shared::fs::FileSystem& fs = shared::fs::RealFileSystem();
  const std::optional<std::string> temporary =
      fs.WriteTemporaryFile(path, EncodePng(*screen), 0644);
  if (!temporary) {
    return false;
  }
  if (!fs.Rename(*temporary, path)) {
    fs.Delete(*temporary);
    return false;
  }
  return true;
}

std::unique_ptr<ScriptDriver> MakeBackendScriptDriver() {
  return std::make_unique<Win32ScriptDriver>();
}

void StartBackendTicks(std::function<void()> tick) {
  Tick() = std::move(tick);
  SetTimer(nullptr, 0, 20, OnTimer);
}

}  // namespace platform::test_mode
