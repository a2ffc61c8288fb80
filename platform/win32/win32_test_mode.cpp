// The test mode over Win32 (platform/test_mode/backend.h): the page-test API's driver,
// keys through the system's keyboard input (so that the dialog manager routes Enter, Esc
// and Tab, F1 asks for help and PollEscape sees the key's state), the foreground window
// of the whole screen, pictures read back from the screen (every program's windows, the
// frames Wine draws included), and a thread timer as the tick that every message loop
// of the thread delivers.
#include "platform/win32/windows_api.h"

#include "platform/test_mode/backend.h"
#include "platform/test_mode/harness_script_driver.h"
#include "platform/testing/png_file.h"
#include "platform/win32/held_list_drawing.h"
#include "platform/win32/win32_capture.h"
#include "platform/win32/win32_dialog.h"
#include "platform/win32/win32_text.h"

namespace platform::test_mode {
namespace {

HWND RootOf(Dialog& dialog) {
  auto* own = dynamic_cast<win32::Win32Dialog*>(&dialog);
  return own != nullptr ? GetAncestor(own->Window(), GA_ROOT) : nullptr;
}

WORD VirtualKey(testing::Key key) {
  switch (key) {
    case testing::Key::Enter:
      return VK_RETURN;
    case testing::Key::Escape:
      return VK_ESCAPE;
    case testing::Key::F1:
      return VK_F1;
    case testing::Key::Tab:
    case testing::Key::ShiftTab:
      return VK_TAB;
    case testing::Key::Space:
      return VK_SPACE;
    case testing::Key::Up:
      return VK_UP;
    case testing::Key::Down:
      return VK_DOWN;
    case testing::Key::Left:
      return VK_LEFT;
    case testing::Key::Right:
      return VK_RIGHT;
  }
  return VK_RETURN;
}

INPUT KeyInput(WORD virtualKey, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

BOOL CALLBACK PaintNow(HWND window, LPARAM /*unused*/) {
  RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  return TRUE;
}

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

std::unique_ptr<ScriptDriver> MakeBackendScriptDriver() {
  return MakeHarnessScriptDriver();
}

void StartBackendTicks(std::function<void()> tick) {
  Tick() = std::move(tick);
  SetTimer(nullptr, 0, 20, OnTimer);
}

bool PressKeyAsKeyboard(Dialog& dialog, testing::Key key) {
  // A window that another one pushed back is first brought forward, as the user's click
  // on it would.
  if (!IsDialogInFront(dialog)) {
    SetForegroundWindow(RootOf(dialog));
    if (!IsDialogInFront(dialog)) {
      return false;
    }
  }
  const WORD code = VirtualKey(key);
  std::vector<INPUT> presses;
  if (key == testing::Key::ShiftTab) {
    presses.push_back(KeyInput(VK_SHIFT, false));
  }
  presses.push_back(KeyInput(code, false));
  presses.push_back(KeyInput(code, true));
  if (key == testing::Key::ShiftTab) {
    presses.push_back(KeyInput(VK_SHIFT, true));
  }
  return SendInput(static_cast<UINT>(presses.size()), presses.data(), sizeof(INPUT)) ==
         presses.size();
}

bool IsDialogInFront(Dialog& dialog) {
  HWND root = RootOf(dialog);
  return root != nullptr && GetForegroundWindow() == root;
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
  win32::ReleaseListDrawing();
  EnumThreadWindows(GetCurrentThreadId(), PaintNow, 0);
  GdiFlush();
  const std::optional<testing::Capture> screen = testing::CaptureWindow(GetDesktopWindow());
  return screen && testing::WritePngFile(path, *screen);
}

}  // namespace platform::test_mode
