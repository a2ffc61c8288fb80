// A dialog window built from a DialogTemplate, and the messages its procedure receives.
//
// Every page and box of the programs is a procedure (DialogProc) that the platform calls
// with the messages below and that answers whether it handled them. The procedure works
// on its window through Dialog: the controls are found by their template id. Calls with
// an id that the dialog does not have, or an index outside a list, do nothing and answer
// as for an empty control (false, 0, -1, empty text).
//
// Texts are UTF-8. A list box keeps the exact bytes of every entry it is given, whatever
// they are (file names need not be valid UTF-8), and gives them back unchanged.
//
// The backend's duty: one class that overrides every operation of Dialog, by including
// dialog_operations.inc in its body (platform/qt/dialog_widget.h,
// platform/win32/win32_dialog.h); only the backend makes Dialog objects (ui.h), and they
// are destroyed with their window. Message and Colour are plain data.
//
// Threads: every call, and every call of a DialogProc, runs on the user-interface thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bitmap.h"
#include "platform/dialog_units.h"

namespace platform {

// Colours are 0x00BBGGRR values.
using Colour = std::uint32_t;
constexpr Colour Rgb(int red, int green, int blue) {
  return static_cast<Colour>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

// The keys of a dialog's window: Enter presses the push button with the focus, else the
// default button (DefaultPushButton) of the innermost dialog around the focus that has
// one, nothing when that one is disabled; that button alone is drawn as the default.
// Tab reaches one button of a radio group, its checked one (its first when none is), and
// the arrow keys move within the group, selecting the button they reach.
// Command ids that the platform itself sends: Enter with no default button sends kIdOk,
// Esc and an unhandled close request send kIdCancel.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

// Notification codes of Command messages.
inline constexpr int kClicked = 0;         // push button, check box, radio button, clickable text
inline constexpr int kSelChange = 1;       // list box: the user changed the selection
inline constexpr int kDoubleClick = 2;     // list box: the user double-clicked an entry
inline constexpr int kEditChange = 0x300;  // edit box: its text changed (typed or set)

enum class MessageKind {
  Init,     // once, after the controls exist, before the window is first shown
  Show,     // the window was shown (shown = true) or hidden (shown = false)
  Command,  // id and code; posted commands arrive as Command too
  Close,    // close box or Alt+F4; not handled: a Command kIdCancel follows
  Help,     // F1; not handled by a child dialog: passed on to its parent dialog
};

struct Message {
  MessageKind kind = MessageKind::Init;
  int id = 0;          // Command: the control id (0 for commands posted with id 0)
  int code = 0;        // Command: the notification code
  bool shown = false;  // Show
};

class Dialog;
// Answers true when the message was handled.
using DialogProc = std::function<bool(Dialog& dialog, const Message& message)>;

class Dialog {
 public:
  virtual ~Dialog() = default;

  // Every operation, with its contract, is listed in dialog_operations.inc.
#define HREFWISE_DIALOG_OPERATION(...) virtual __VA_ARGS__ = 0;
#include "platform/dialog_operations.inc"
#undef HREFWISE_DIALOG_OPERATION
};

}  // namespace platform
