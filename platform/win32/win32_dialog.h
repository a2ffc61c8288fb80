// Dialog over a Win32 dialog window built from a DialogTemplate (dialog_template_builder.h).
//
// The window's procedure is the dialog manager's own; its dialog procedure turns the
// system's messages into the platform's (Init, Show, Command, Close, Help) for the page's
// DialogProc. The Dialog object is found from the window through a window property, so
// that the user-data slot stays free for the window marker (window_marker.cpp).
//
// List boxes keep the exact bytes of their entries beside the system's control, whose
// UTF-16 texts cannot hold every byte sequence. Their changes are drawn when the program
// next paints or pumps its messages, all at once (held_list_drawing.h).
//
// The keyboard focus of a window (the top-level dialog and its pages) is kept by the
// top-level dialog itself, as the pages expect it of the original dialog manager
// (win32_dialog_focus.cpp): the control that has it, or the control it is kept for while
// that one is disabled or hidden; the push button that Enter presses, drawn as the
// default one; and one tab stop per radio group, its checked button.
#pragma once

#include "platform/win32/windows_api.h"

#include <functional>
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
  // Whether the template made the push button `id` the dialog's default button (its
  // style shows whether Enter presses it now).
  bool IsDefaultButton(int id) const {
    return id != kNoId && id == defaultButton_;
  }

  // Message handling for the dialog procedure (win32_dialog.cpp).
  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // The keys that the window takes before the dialog manager sees them: Enter presses the
  // button that Enter presses now, and the arrows move within a radio group, selecting.
  // True when the key was taken. Called on the top-level dialog.
  bool TakeDialogKey(const MSG& message);
  // After the user's input reached the window: the focus that it moved is the window's,
  // and the default button follows it. Called on the top-level dialog.
  void AfterInput();
  // The control with the window's focus, or the top-level window itself when no control
  // has it (the focus kept for a disabled control, or none): where a key goes.
  HWND KeyTarget() const;

 private:
  Win32Dialog(const DialogTemplate& dialogTemplate, DialogProc proc, Win32Dialog* parent);
  HWND Control(int id) const;
  bool IsListBox(HWND control) const;
  bool Deliver(const Message& message);

  // The focus rules (win32_dialog_focus.cpp). The focus state lives in the top-level
  // dialog (Root()); the calls below are made on it unless they say otherwise.
  Win32Dialog& Root();
  const Win32Dialog& Root() const;
  // Reads the system's focus where it is in this window (the user may have moved it).
  void SyncFocus() const;
  bool HasSystemFocus() const;
  bool IsShownInWindow(HWND control) const;
  bool CanTakeFocus(HWND control) const;
  void MoveFocusTo(HWND control);
  // The window itself holds the focus, for `control` (nullptr: for none).
  void KeepFocusFor(HWND control);
  // This dialog's own first control that Tab reaches; nullptr when none can take it.
  HWND FirstTabStop() const;
  void OnActivate(bool active);
  void OnSetFocus();
  // Called on any dialog: before it is hidden, after it is shown.
  void LeaveFocusOfHidden();
  void TakeFocusOnShow();
  HWND EnterButton() const;
  void RefreshDefaultButtons();
  void ForEachDialog(const std::function<void(Win32Dialog&)>& visit);
  // Called on any dialog.
  void RefreshRadioTabStops();
  const std::vector<int>* RadioGroupOf(int id) const;
  bool MoveInRadioGroup(HWND from, int direction);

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

  // From the template: the push buttons, the one of them that is the dialog's default
  // button, and the radio groups.
  std::vector<int> pushButtons_;
  int defaultButton_ = kNoId;
  std::vector<std::vector<int>> radioGroups_;
  // The window's focus, in the top-level dialog: the control that has it, else the
  // control it is kept for (nullptr for none) while the window itself holds it.
  mutable HWND focus_ = nullptr;
  mutable HWND keptFor_ = nullptr;
  bool keepingFocus_ = false;  // the window takes the focus for itself on purpose
};

// The dialog windows of the program, top level first, for the message loop's keyboard
// navigation.
bool RouteDialogMessage(MSG& message);

}  // namespace platform::win32
