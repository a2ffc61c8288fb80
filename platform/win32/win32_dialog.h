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

  // ---- the window itself
  int TemplateId() const override { return templateId_; }
  Dialog* Parent() const override { return parent_; }
  void SetText(std::string_view text) override;
  std::string Text() const override;
  void Show(bool show) override;
  bool IsShown() const override;
  void Update() override;
  void Move(int x, int y) override;
  Rect Geometry() const override;
  Rect MapDialogRect(const Rect& du) const override;
  DialogBaseUnits BaseUnits() const override;
  void PostCommand(int id, int code) override;
  void End(int result) override;
  bool SetIcon(int iconResource) override;
  void BringToFront() override;

  // ---- any control (win32_dialog_controls.cpp)
  bool HasControl(int id) const override;
  void EnableControl(int id, bool enable) override;
  bool IsControlEnabled(int id) const override;
  void SetControlText(int id, std::string_view text) override;
  std::string ControlText(int id) const override;
  void SetFocus(int id) override;
  int FocusedControl() const override;
  void SettleFocus() override;
  Rect ControlRect(int id) const override;
  void SetTextColour(int id, Colour colour) override;
  void SetClickable(int id, bool clickable) override;
  bool SetControlCursor(int id, int cursorResource) override;
  int TextWidth(std::string_view text) const override;
  void CheckButton(int id, int state) override;
  int IsButtonChecked(int id) const override;
  void CheckRadioButton(int firstId, int lastId, int checkId) override;

  // ---- list boxes (win32_dialog_lists.cpp)
  int ListCount(int id) const override;
  int ListAdd(int id, std::string_view text) override;
  int ListInsert(int id, int index, std::string_view text) override;
  bool ListDelete(int id, int index) override;
  void ListReset(int id) override;
  std::string ListText(int id, int index) const override;
  void ListSetItemData(int id, int index, std::int64_t data) override;
  std::int64_t ListItemData(int id, int index) const override;
  void ListSetCaret(int id, int index, bool partialOk) override;
  int ListCaret(int id) const override;
  void ListSetHorizontalExtent(int id, int pixels) override;
  int ListHorizontalExtent(int id) const override;
  int ListSelection(int id) const override;
  void ListSetSelection(int id, int index) override;
  std::vector<int> ListSelectedItems(int id) const override;
  void ListSelectItem(int id, int index, bool selected) override;
  int ListTopIndex(int id) const override;
  void ListSetTopIndex(int id, int index) override;

  // ---- progress bars and pictures (win32_dialog_controls.cpp)
  void ProgressSetRange(int id, int low, int high) override;
  void ProgressSetPosition(int id, int position) override;
  int ProgressPosition(int id) const override;
  std::pair<int, int> ProgressRange(int id) const override;
  bool SetImage(int id, const Bitmap* bitmap) override;
  bool HasImage(int id) const override;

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
  bool ended_ = false;
  int result_ = 0;
  std::vector<std::unique_ptr<Win32Dialog>> children_;
  std::map<int, std::vector<std::string>> listTexts_;
  std::map<int, Colour> textColours_;
  std::map<int, HCURSOR> cursors_;
  std::map<int, HBITMAP> images_;
  HICON icon_ = nullptr;
  HBRUSH faceBrush_ = nullptr;
};

// The dialog windows of the program, top level first, for the message loop's keyboard
// navigation.
bool RouteDialogMessage(MSG& message);

}  // namespace platform::win32
