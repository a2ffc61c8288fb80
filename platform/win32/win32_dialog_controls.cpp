// The operations of Win32Dialog on controls other than list boxes (the focus in
// win32_dialog_focus.cpp).
#include "platform/win32/windows_api.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/cursor_data.h"
#include "platform/resources.h"
#include "platform/win32/win32_dialog.h"
#include "platform/win32/win32_images.h"
#include "platform/win32/win32_text.h"

namespace platform::win32 {

// Reads and changes a dialog's controls by id, turning the id into a window through Control(id)
// and then sending that window messages. An id without a control gives an empty, zero or false
// result, or changes nothing. The maps textColours_, cursors_ and images_ hold what was set for an
// id, and cursors_ and images_ hold handles that are destroyed when they are replaced. Checking a
// button also moves the tab stop of its radio group, so the radio operations go through
// CheckButton.
bool Win32Dialog::HasControl(int id) const {
  return Control(id) != nullptr;
}

bool Win32Dialog::IsControlEnabled(int id) const {
  HWND control = Control(id);
  return control != nullptr && IsWindowEnabled(control) != 0;
}

void Win32Dialog::SetControlText(int id, std::string_view text) {
  if (HWND control = Control(id)) {
    SetWindowTextW(control, Wide(text).c_str());
  }
}

std::string Win32Dialog::ControlText(int id) const {
  HWND control = Control(id);
  if (control == nullptr) {
    return {};
  }
  const int length = GetWindowTextLengthW(control);
  // The length leaves out the terminating null, so the buffer has one character more, and the
  // resize then cuts the string to the count really copied. For "OK" the length is 2, the buffer 3
  // and the result 2 characters.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), length + 1)));
  return Narrow(text);
}

Rect Win32Dialog::ControlRect(int id) const {
  HWND control = Control(id);
  if (control == nullptr) {
    return {};
  }
  RECT box{};
  GetWindowRect(control, &box);
  // GetWindowRect answers in screen coordinates. Both corners are mapped to the client area of
  // window_, so with its origin at x = 100, a control from 110 to 210 gets left 10 and width 100.
  MapWindowPoints(HWND_DESKTOP, window_, reinterpret_cast<POINT*>(&box), 2);
  return Rect{box.left, box.top, box.right - box.left, box.bottom - box.top};
}

void Win32Dialog::SetTextColour(int id, Colour colour) {
  if (HWND control = Control(id)) {
    textColours_[id] = colour;
    InvalidateRect(control, nullptr, TRUE);
  }
}

void Win32Dialog::SetClickable(int id, bool clickable) {
  if (HWND control = Control(id)) {
    LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
    // A static control reports clicks to its parent only with SS_NOTIFY; the other style bits are
    // kept.
    style = clickable ? (style | SS_NOTIFY) : (style & ~static_cast<LONG_PTR>(SS_NOTIFY));
    SetWindowLongPtrW(control, GWL_STYLE, style);
  }
}

// Each failure returns before cursors_ is touched, so a control keeps its earlier cursor when the
// new one can't be made.
bool Win32Dialog::SetControlCursor(int id, int cursorResource) {
  const auto bytes = FindResource(kCursorResourceType, cursorResource);
  if (!bytes || Control(id) == nullptr) {
    return false;
  }
  const std::optional<CursorImage> image = ParseCursorData(*bytes);
  if (!image) {
    return false;
  }
  HCURSOR cursor = CursorFromImage(*image);
  if (cursor == nullptr) {
    return false;
  }
  if (const auto old = cursors_.find(id); old != cursors_.end()) {
    DestroyCursor(old->second);
  }
  cursors_[id] = cursor;
  return true;
}

int Win32Dialog::TextWidth(std::string_view text) const {
  HDC dc = GetDC(window_);
  // Text is measured with the font selected into the device context, so the dialog's own font goes
  // in first; the old one is put back before the context is released.
  HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(window_, WM_GETFONT, 0, 0)));
  const std::wstring wide = Wide(text);
  SIZE size{};
  GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(window_, dc);
  return size.cx;
}

void Win32Dialog::CheckButton(int id, int state) {
  if (Control(id) != nullptr) {
    CheckDlgButton(window_, id, state != 0 ? BST_CHECKED : BST_UNCHECKED);
    // The tab stop of a radio group follows its checked button, so it is worked out again after
    // each change.
    RefreshRadioTabStops();
  }
}

int Win32Dialog::IsButtonChecked(int id) const {
  // A button in the indeterminate state counts as not checked.
  return Control(id) != nullptr && IsDlgButtonChecked(window_, id) == BST_CHECKED ? 1 : 0;
}

void Win32Dialog::CheckRadioButton(int firstId, int lastId, int checkId) {
  // By hand: the system's CheckRadioButton would also check an id outside the range.
  for (int id = firstId; id <= lastId; ++id) {
    CheckButton(id, id == checkId ? 1 : 0);
  }
}

void Win32Dialog::ProgressSetRange(int id, int low, int high) {
  if (HWND control = Control(id)) {
    SendMessageW(control, PBM_SETRANGE32, static_cast<WPARAM>(low), static_cast<LPARAM>(high));
  }
}

void Win32Dialog::ProgressSetPosition(int id, int position) {
  if (HWND control = Control(id)) {
    // The range is read back from the control, and std::clamp needs low to be no higher than high.
    // With the range 0 to 7, position 70 is sent as 7.
    const auto [low, high] = ProgressRange(id);
    SendMessageW(control, PBM_SETPOS, static_cast<WPARAM>(std::clamp(position, low, high)), 0);
  }
}

int Win32Dialog::ProgressPosition(int id) const {
  HWND control = Control(id);
  return control == nullptr ? 0 : static_cast<int>(SendMessageW(control, PBM_GETPOS, 0, 0));
}

std::pair<int, int> Win32Dialog::ProgressRange(int id) const {
  HWND control = Control(id);
  if (control == nullptr) {
    return {0, 0};
  }
  // PBM_GETRANGE returns the low limit for TRUE and the high limit for FALSE.
  return {static_cast<int>(SendMessageW(control, PBM_GETRANGE, TRUE, 0)),
          static_cast<int>(SendMessageW(control, PBM_GETRANGE, FALSE, 0))};
}

bool Win32Dialog::SetImage(int id, const Bitmap* bitmap) {
  HWND control = Control(id);
  if (control == nullptr) {
    return false;
  }
  HBITMAP handle = bitmap != nullptr ? BitmapHandle(*bitmap) : nullptr;
  SendMessageW(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(handle));
  // The old bitmap is deleted only after the control has been given the new one, so the control is
  // not left with a deleted handle.
  if (const auto old = images_.find(id); old != images_.end()) {
    DeleteObject(old->second);
    images_.erase(old);
  }
  if (handle != nullptr) {
    images_[id] = handle;
  }
  // Clearing the image counts as success. A bitmap that gave no handle returns false, and the
  // earlier image is gone by then.
  return bitmap == nullptr || handle != nullptr;
}

bool Win32Dialog::HasImage(int id) const {
  return images_.count(id) != 0;
}

}  // namespace platform::win32
