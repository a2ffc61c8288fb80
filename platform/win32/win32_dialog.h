// Dialog over a Win32 dialog window built from a DialogTemplate (dialog_template_builder.h).
//
// The window's procedure is the dialog manager's own; its dialog procedure turns the
// system's messages into the platform's (Init, Show, Command, Close, Help) for the page's
// DialogProc. The Dialog object is found from the window through a window property, so
// that the user-data slot stays free for the window marker (window_marker.cpp).
//
// List boxes keep the exact bytes of their entries beside the system's control, whose
// UTF-16 texts cannot hold every byte sequence.
#pragma once

#include "platform/win32/windows_api.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/dialog_template.h"

namespace platform::win32 {

class Win32Dialog final : public Dialog {
 public:
  // Creates the window (hidden); Init is sent from within. nullptr when the system
  // refuses the template.
  static std::unique_ptr<Win32Dialog> Create(const DialogTemplate& dialogTemplate, DialogProc proc,
                                             Win32Dialog* parent, HWND owner);
  ~Win32Dialog() override;

  HWND Window() const { return window_; }
  static Win32Dialog* FromWindow(HWND window);
  // The modal loop's state.
  bool Ended() const { return ended_; }
  int Result() const { return result_; }
  void AdoptChild(std::unique_ptr<Win32Dialog> child) { children_.push_back(std::move(child)); }
  // The dialog that owns this top-level one (Parent() answers it).
  void SetOwner(Dialog* owner) { owner_ = owner; }

  // Every operation of platform::Dialog: the window itself in win32_dialog.cpp, controls,
  // buttons, progress bars and pictures in win32_dialog_controls.cpp, list boxes in
  // win32_dialog_lists.cpp.
#define HREFWISE_DIALOG_OPERATION(...) __VA_ARGS__ override;
#include "platform/dialog_operations.inc"
#undef HREFWISE_DIALOG_OPERATION

  // What the test harness looks at (win32_test_harness*.cpp).
  HWND ControlWindow(int id) const {
    return Control(id);
  }
  bool HasControlCursor(int id) const {
    return cursors_.count(id) != 0;
  }
  const std::map<int, Colour>& TextColours() const {
    return textColours_;
  }

  // Message handling for the dialog procedure (win32_dialog.cpp).
  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  Win32Dialog(const DialogTemplate& dialogTemplate, DialogProc proc, Win32Dialog* parent);
  HWND Control(int id) const;
  bool IsListBox(HWND control) const;
  bool Deliver(const Message& message);

  HWND window_ = nullptr;
  int templateId_;
  DialogProc proc_;
  Win32Dialog* parent_;
  Dialog* owner_ = nullptr;
  bool ended_ = false;
  int result_ = 0;
  std::vector<std::unique_ptr<Win32Dialog>> children_;
  std::map<int, std::vector<std::string>> listTexts_;
  std::map<int, Colour> textColours_;
  std::map<int, HCURSOR> cursors_;
  std::map<int, HBITMAP> images_;
  HICON icon_ = nullptr;       // the large one (the task switcher)
  HICON smallIcon_ = nullptr;  // the small one (the title bar)
  HBRUSH faceBrush_ = nullptr;
};

// The dialog windows of the program, top level first, for the message loop's keyboard
// navigation.
bool RouteDialogMessage(MSG& message);

}  // namespace platform::win32
