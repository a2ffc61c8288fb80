// Driving the program's windows without a person: what a user does (clicks, keys, typing,
// list lines), what the user sees (controls as drawn, pixels, screenshots), the running
// modal dialogs, and waiting for the program. Used by the tests of pages and boxes and by
// a program's test mode; scripted answers for the prompts come from scripted_prompts.h.
// No helper waits for a person or a display of one (the Qt backend runs offscreen, the
// Win32 one under Wine on a virtual display).
//
// The backend's duty: define every function below except EnsureApplication, ControlPixel
// and PumpUntil, which neutral_harness.cpp defines over the platform's interface
// (platform/qt/qt_test_harness.cpp, platform/win32/win32_test_harness*.cpp); the library
// `platform_backend_testing` brings the backend's definitions with this folder's own.
// Every call runs on the user-interface thread, the one that runs the dialogs. Calls
// that act deliver their input at once (the handlers have run when they return), unless
// they say they queue it; what the handlers post runs when the program pumps messages or
// its modal loop runs (PumpUntil, WhenModalShown).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/testing/scripted_prompts.h"

namespace platform::testing {

// Creates the platform's application once for the test program (a program in test mode
// has its own).
void EnsureApplication();

// Builds a top-level dialog without running its modal loop (as RunModalDialog builds it:
// Init is sent, the window stays hidden until Show), so that a test can drive it and
// create child dialogs in it. nullptr when the template cannot be built.
std::unique_ptr<Dialog> BuildDialog(const DialogTemplate& dialogTemplate, DialogProc proc,
                                    Dialog* owner = nullptr);

// ---- the program's dialogs

// The innermost modal dialog whose loop runs (RunModalDialog), or nullptr.
Dialog* CurrentModalDialog();
// A live dialog built from the template `templateId` (top level or child), a shown one
// before a hidden one; nullptr when there is none.
Dialog* FindDialog(int templateId);

// ---- what a user does

// Clicks a button, check box, radio button or clickable text, as the mouse would: nothing
// happens when the control is disabled.
void Click(Dialog& dialog, int id);
// Replaces the text of an edit box as typing would.
void TypeText(Dialog& dialog, int id, std::string_view text);
// Selects exactly these entries of a list box as the user would (a single-selection list
// takes the first), so that a notifying list sends kSelChange.
void UserSelectListItems(Dialog& dialog, int id, const std::vector<int>& rows);
void UserDoubleClickListItem(Dialog& dialog, int id, int row);
// A click of the left mouse button on the middle of a line of a list box: the line
// becomes the caret line and (alone) the selected one, as the list box itself decides.
// False when the list or the line does not exist or the list is disabled.
bool ClickListLine(Dialog& dialog, int id, int line);

enum class Key { Enter, Escape, F1, Tab, ShiftTab, Space, Up, Down, Left, Right };
// Presses and releases the key on the control with the focus in the dialog's window (or
// on the dialog when none has it), delivered at once, with the dialog's own keyboard
// handling (Tab, Enter, Esc, F1) as the modal loop gives it.
void PressKey(Dialog& dialog, Key key);
// Esc pressed and released, left waiting in the input queue as a press made during a
// long job would be: only pumping or PollEscape takes it.
void InjectEscape();
// The close box of a top-level dialog.
void RequestClose(Dialog& dialog);
// Runs `action` with the next modal dialog as soon as it is shown and its loop runs.
// Actions queue up: each modal dialog takes the next one.
void WhenModalShown(std::function<void(Dialog&)> action);
// Runs `action` with every modal dialog that opens while no WhenModalShown action is left
// for it, once its loop runs; an empty function stops it. A test that expects no modal
// dialog gives one that fails and ends the dialog, so that a key that reaches a wrong
// button cannot leave the test waiting in that dialog's loop.
void WhenUnexpectedModalShown(std::function<void(Dialog&)> action);

// ---- waiting

// Pumps the program's messages (platform::PumpMessages) until `done` answers true, looking
// at it before the first pump and after each; sleeps a moment whenever nothing was
// waiting. True when `done` came true, false when `timeout` passed first.
bool PumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(30));

// ---- what the user sees

struct ControlView {
  bool exists = false;
  ControlKind kind = ControlKind::Text;
  bool visible = false;  // shown on screen, its dialogs included
  bool clickable = false;
  bool hasCursor = false;  // a cursor of its own (SetControlCursor)
  Colour textColour = 0;
  std::string shownText;        // the text as drawn ('&' markers of static texts removed)
  bool drawnAsDefault = false;  // a push button drawn with the default button's frame
};
ControlView ViewControl(Dialog& dialog, int id);
bool IsWaitCursorShown();
// Whether the dialog's window draws the frame that marks the focused control (from the
// start, not only after a first Tab).
bool IsFocusFrameDrawn(Dialog& dialog);

// The pixels of a control as it is drawn now (its whole window, frame included).
struct Capture {
  int width = 0;
  int height = 0;
  std::vector<Colour> pixels;  // row after row, the top row first
  Colour At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};
// nullopt when the control does not exist or cannot be drawn.
std::optional<Capture> CaptureControl(Dialog& dialog, int id);
// One pixel of a control as drawn (x, y from its top left corner); nullopt outside it.
std::optional<Colour> ControlPixel(Dialog& dialog, int id, int x, int y);
// Saves the dialog as it is drawn now to a PNG file; false on failure.
bool SaveScreenshot(Dialog& dialog, const std::string& path);

// The backend's own help window (when the real Prompts showed help). A backend whose
// help is another program's (HTML Help) answers false to HasOwnHelpWindow, and the
// others answer as for a help window never shown.
bool HasOwnHelpWindow();
bool IsHelpWindowShown();
std::string HelpWindowTitle();
std::string HelpWindowPage();  // the local file shown
std::string HelpWindowText();  // the plain text shown
// Follows a link of the page shown (relative or absolute), as a click on it would.
void FollowHelpLink(std::string_view link);
void HelpBack();
void HelpForward();
// Where the help window is (pixels, on the screen) and whether its icon is the dialog's.
Rect HelpWindowGeometry();
bool HelpWindowHasTheIconOf(Dialog& dialog);

}  // namespace platform::testing
