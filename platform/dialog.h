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
// All calls run on the user-interface thread.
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

  // ---- the window itself
  virtual int TemplateId() const = 0;
  // The dialog this one is a child of or is owned by, or nullptr.
  virtual Dialog* Parent() const = 0;
  virtual void SetText(std::string_view text) = 0;  // the title of a top-level dialog
  virtual std::string Text() const = 0;
  // Shows or hides the window. A change sends the Show message before the window appears
  // or vanishes, also while the parent is hidden; showing a shown window sends nothing.
  virtual void Show(bool show) = 0;
  virtual bool IsShown() const = 0;  // shown by Show (not whether the parent is visible)
  // Paints at once whatever of the window and its controls changed since their last
  // paint; what did not change is not drawn again.
  virtual void Update() = 0;
  // Moves the window, keeping its size; pixels, relative to the parent's client area.
  virtual void Move(int x, int y) = 0;
  virtual Rect Geometry() const = 0;  // pixels, relative to the parent (screen for top level)
  // Dialog units of this dialog's font to pixels.
  virtual Rect MapDialogRect(const Rect& du) const = 0;
  virtual DialogBaseUnits BaseUnits() const = 0;
  // Queues a Command message to this dialog; it arrives after the messages already
  // waiting, once the program pumps messages or returns to its modal loop.
  virtual void PostCommand(int id, int code) = 0;
  // Ends a modal dialog: RunModalDialog returns `result`. Ignored for child dialogs.
  virtual void End(int result) = 0;
  // The window icon: an image resource of type "ICON" (platform/resources.h).
  virtual bool SetIcon(int iconResource) = 0;
  // Brings a top-level window to the front and gives it the input focus, restoring it
  // when it is minimised.
  virtual void BringToFront() = 0;

  // ---- any control
  virtual bool HasControl(int id) const = 0;
  virtual void EnableControl(int id, bool enable) = 0;
  virtual bool IsControlEnabled(int id) const = 0;
  virtual void SetControlText(int id, std::string_view text) = 0;
  virtual std::string ControlText(int id) const = 0;
  // Gives the control the input focus. A control that is disabled while it has the focus
  // keeps it, as it were, for itself: no other control gets it, and enabling the control
  // again gives it back, unless the focus was moved meanwhile (by SetFocus or the user).
  virtual void SetFocus(int id) = 0;
  // The id of the control that has the input focus, or kNoId (also while the focus is
  // kept for a disabled control).
  virtual int FocusedControl() const = 0;
  // Ends the keeping of the focus for a disabled control (for the end of a long job):
  // when that control is enabled again, it gets the focus back; when it is still
  // disabled, the first control of its dialog that Tab reaches gets it. Nothing changes
  // when the focus has moved since.
  virtual void SettleFocus() = 0;
  virtual Rect ControlRect(int id) const = 0;  // pixels, relative to this dialog
  // Text colour of a text or group box control; its background stays the face colour.
  virtual void SetTextColour(int id, Colour colour) = 0;
  // Makes a text control send Command(id, kClicked) when clicked, or stop doing so.
  virtual void SetClickable(int id, bool clickable) = 0;
  // The mouse pointer shown over the control: a resource of type "CURSOR" in the format
  // of platform/cursor_data.h. False when the resource is missing or malformed.
  virtual bool SetControlCursor(int id, int cursorResource) = 0;
  // Pixel width of the text in the dialog's font (what a list box of it shows).
  virtual int TextWidth(std::string_view text) const = 0;

  // ---- buttons (check state 0 or 1)
  virtual void CheckButton(int id, int state) = 0;
  virtual int IsButtonChecked(int id) const = 0;
  // Selects `checkId` and clears every other radio button with an id in first..last.
  // A `checkId` outside the range clears them all.
  virtual void CheckRadioButton(int firstId, int lastId, int checkId) = 0;

  // ---- list boxes (entries never sorted; indices from 0)
  virtual int ListCount(int id) const = 0;
  virtual int ListAdd(int id, std::string_view text) = 0;  // index of the new entry
  // Inserts before `index`; -1 or the count appends. Answers the index, or -1.
  virtual int ListInsert(int id, int index, std::string_view text) = 0;
  virtual bool ListDelete(int id, int index) = 0;
  virtual void ListReset(int id) = 0;  // empties it; the horizontal extent is kept
  virtual std::string ListText(int id, int index) const = 0;
  virtual void ListSetItemData(int id, int index, std::int64_t data) = 0;
  virtual std::int64_t ListItemData(int id, int index) const = 0;  // 0 when never set
  // Makes the entry the caret (focus) entry and scrolls it into view; `partialOk` allows
  // it to stay partly visible. The selection is not changed.
  virtual void ListSetCaret(int id, int index, bool partialOk) = 0;
  virtual int ListCaret(int id) const = 0;
  // The width in pixels over which the list scrolls sideways (0: no sideways scrolling
  // beyond the box).
  virtual void ListSetHorizontalExtent(int id, int pixels) = 0;
  virtual int ListHorizontalExtent(int id) const = 0;
  // Single-selection lists: the selected entry or -1; setting -1 clears the selection.
  virtual int ListSelection(int id) const = 0;
  virtual void ListSetSelection(int id, int index) = 0;
  // Multiple-selection lists: the selected entries in ascending order; select or
  // deselect one entry.
  virtual std::vector<int> ListSelectedItems(int id) const = 0;
  virtual void ListSelectItem(int id, int index, bool selected) = 0;
  virtual int ListTopIndex(int id) const = 0;
  virtual void ListSetTopIndex(int id, int index) = 0;

  // ---- progress bars (the position is kept inside the range)
  virtual void ProgressSetRange(int id, int low, int high) = 0;
  virtual void ProgressSetPosition(int id, int position) = 0;
  virtual int ProgressPosition(int id) const = 0;
  // low, high
  virtual std::pair<int, int> ProgressRange(int id) const = 0;

  // ---- picture controls
  // Shows a copy of the bitmap (the caller keeps its own); nullptr or an invalid bitmap
  // empties the control. False when the bitmap was invalid.
  virtual bool SetImage(int id, const Bitmap* bitmap) = 0;
  virtual bool HasImage(int id) const = 0;
};

}  // namespace platform
