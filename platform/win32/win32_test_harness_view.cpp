// The Win32 side of the page-test API, what the user sees: controls as the system shows
// them, the pixels drawn (read back from the window's device context), screenshots, and
// the help window that this backend does not have (help is HTML Help, another program).
#include "platform/win32/windows_api.h"

#include "platform/testing/test_harness.h"

#include "platform/testing/png_file.h"
#include "platform/win32/win32_capture.h"
#include "platform/win32/win32_dialog.h"

namespace platform::testing {
namespace {

using win32::Win32Dialog;

Win32Dialog& Native(Dialog& dialog) {
  return dynamic_cast<Win32Dialog&>(dialog);
}

// Gives an empty string when the name can't be read, which matches none of the classes tested for
// below.
std::wstring ClassName(HWND window) {
  wchar_t name[32] = {};
  const int length = GetClassNameW(window, name, 32);
  return std::wstring(name, static_cast<std::size_t>(length > 0 ? length : 0));
}

bool Is(const std::wstring& name, const wchar_t* other) {
  return lstrcmpiW(name.c_str(), other) == 0;
}

ControlKind KindOf(HWND control) {
  const std::wstring name = ClassName(control);
  const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
  if (Is(name, L"Button")) {
    // The button types are values in the low style bits, not separate flags, so they are masked
    // out and compared whole. Types not listed count as push buttons.
    switch (style & BS_TYPEMASK) {
      case BS_DEFPUSHBUTTON:
        return ControlKind::DefaultPushButton;
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX:
        return ControlKind::CheckBox;
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON:
        return ControlKind::RadioButton;
      case BS_GROUPBOX:
        return ControlKind::GroupBox;
      default:
        return ControlKind::PushButton;
    }
  }
  if (Is(name, L"Static")) {
    switch (style & SS_TYPEMASK) {
      case SS_BITMAP:
        return ControlKind::Picture;
      case SS_ETCHEDHORZ:
        return ControlKind::EtchedLine;
      default:
        return ControlKind::Text;
    }
  }
  if (Is(name, L"Edit")) {
    return ControlKind::Edit;
  }
  if (Is(name, L"ListBox")) {
    return ControlKind::ListBox;
  }
  // A control of none of the four classes above is reported as a progress bar.
  return ControlKind::ProgressBar;
}

// The text as a static control draws it: without SS_NOPREFIX, '&' marks the next letter
// (drawn underlined) and "&&" draws one '&'.
std::string ShownText(HWND control, std::string text) {
  if (!Is(ClassName(control), L"Static") && !Is(ClassName(control), L"Button")) {
    return text;
  }
  // The class is tested as well because the same bit has another meaning in a button's style
  // (BS_BITMAP).
  if ((GetWindowLongPtrW(control, GWL_STYLE) & SS_NOPREFIX) != 0 &&
      Is(ClassName(control), L"Static")) {
    return text;
  }
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Skips the marker and takes the next character as it is: "&Save && Exit" becomes "Save &
    // Exit". A lone '&' at the very end has nothing to mark and is kept.
    if (text[i] == '&' && i + 1 < text.size()) {
      ++i;
    }
    shown += text[i];
  }
  return shown;
}

}  // namespace

ControlView ViewControl(Dialog& dialog, int id) {
  Win32Dialog& native = Native(dialog);
  ControlView view;
  HWND control = native.ControlWindow(id);
  // For an id without a window the view is returned with its default values.
  if (control == nullptr) {
    return view;
  }
  view.exists = true;
  view.kind = KindOf(control);
  // The default style can move between buttons with the focus, so the style alone does not tell
  // which button is the dialog's default; the dialog is asked. `drawnAsDefault` below reports the
  // style as it stands now.
  if (view.kind == ControlKind::PushButton || view.kind == ControlKind::DefaultPushButton) {
    view.kind =
        native.IsDefaultButton(id) ? ControlKind::DefaultPushButton : ControlKind::PushButton;
  }
  // IsWindowVisible also looks at the parents, so a control in a hidden dialog counts as not
  // visible.
  view.visible = IsWindowVisible(control) != 0;
  const bool isStatic = Is(ClassName(control), L"Static");
  view.clickable = isStatic && (GetWindowLongPtrW(control, GWL_STYLE) & SS_NOTIFY) != 0;
  view.hasCursor = native.HasControlCursor(id);
  const auto colour = native.TextColours().find(id);
  // A control without a colour of its own is given the system's button text colour.
  view.textColour =
      colour != native.TextColours().end() ? colour->second : GetSysColor(COLOR_BTNTEXT);
  view.shownText = ShownText(control, dialog.ControlText(id));
  view.drawnAsDefault = Is(ClassName(control), L"Button") &&
                        (GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  return view;
}

bool IsWaitCursorShown() {
  // System cursors are shared, so loading the wait cursor again yields the same handle and
  // comparing handles is enough.
  return GetCursor() == LoadCursorW(nullptr, IDC_WAIT);
}

bool IsFocusFrameDrawn(Dialog& dialog) {
  HWND root = GetAncestor(Native(dialog).Window(), GA_ROOT);
  // The flag says that focus frames are hidden, so a clear bit means they are drawn.
  return (SendMessageW(root, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) == 0;
}

std::optional<Capture> CaptureControl(Dialog& dialog, int id) {
  return CaptureWindow(Native(dialog).ControlWindow(id));
}

bool SaveScreenshot(Dialog& dialog, const std::string& path) {
  const std::optional<Capture> capture = CaptureWindow(Native(dialog).Window());
  // A failed capture gives false before any file is written.
  return capture && WritePngFile(path, *capture);
}

// With no help window of its own, this backend answers all the help queries below with false or
// empty values, and its help actions do nothing.
bool HasOwnHelpWindow() {
  return false;
}

bool IsHelpWindowShown() {
  return false;
}

std::string HelpWindowTitle() {
  return {};
}

std::string HelpWindowPage() {
  return {};
}

std::string HelpWindowText() {
  return {};
}

void FollowHelpLink(std::string_view) {}

void HelpBack() {}

void HelpForward() {}

Rect HelpWindowGeometry() {
  return {};
}

bool HelpWindowHasTheIconOf(Dialog&) {
  return false;
}

}  // namespace platform::testing
