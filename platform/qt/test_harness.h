// Helpers for the tests of pages and boxes: the Qt backend offscreen (run the tests with
// QT_QPA_PLATFORM=offscreen), scripted answers for every prompt, recorded shell opens,
// help requests and program starts, user actions on controls, injected Esc presses, and
// screenshots. No helper waits for a person or a display.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/prompts.h"

namespace platform::testing {

// Creates the platform's application once for the test program.
void EnsureApplication();

// Builds a top-level dialog without running its modal loop (as RunModalDialog builds it:
// Init is sent, the window stays hidden until Show), so that a test can drive it and
// create child dialogs in it. nullptr when the template cannot be built.
std::unique_ptr<Dialog> BuildDialog(const DialogTemplate& dialogTemplate, DialogProc proc,
                                    Dialog* owner = nullptr);

// Answers every prompt from its queues and records what was asked, while it lives (it
// installs itself on construction and restores the previous Prompts when destroyed).
class ScriptedPrompts final : public Prompts {
 public:
  struct MessageBoxCall {
    int ownerTemplateId = -1;  // the owner's template id, -1 without owner
    std::string caption;
    std::string text;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    int defaultButton = 1;
    bool taskModal = false;
  };
  struct FileDialogCall {
    int ownerTemplateId = -1;
    std::string title;
    std::vector<std::pair<std::string, std::string>> filters;  // label, pattern
    bool multipleSelection = false;
    std::string startFolder;
  };
  struct FolderDialogCall {
    int ownerTemplateId = -1;
    std::string title;
    std::string startFolder;
  };

  ScriptedPrompts();
  ~ScriptedPrompts() override;
  ScriptedPrompts(const ScriptedPrompts&) = delete;
  ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

  // Answers, taken in order. A message box with no answer queued gets the answer of its
  // default button (and counts in unscriptedMessageBoxes); a file or folder dialog with
  // none queued is cancelled.
  std::deque<Answer> messageBoxAnswers;
  std::deque<std::optional<FileSelection>> fileAnswers;
  std::deque<std::optional<std::string>> folderAnswers;
  bool shellOpenSucceeds = true;
  bool programStartSucceeds = true;
  // Runs inside each message box before it answers (e.g. to look at the windows).
  std::function<void(const MessageBoxCall&)> onMessageBox;

  std::vector<MessageBoxCall> messageBoxes;
  int unscriptedMessageBoxes = 0;
  std::vector<FileDialogCall> fileDialogs;
  std::vector<FolderDialogCall> folderDialogs;
  std::vector<std::string> shellOpens;
  std::vector<std::string> programStarts;
  std::vector<std::string> helpRequests;

  Answer MessageBox(Dialog* owner, const MessageBoxRequest& request) override;
  std::optional<FileSelection> OpenFile(Dialog* owner, const OpenFileRequest& request) override;
  std::optional<std::string> BrowseForFolder(Dialog* owner, std::string_view title,
                                             std::string_view startFolder) override;
  bool ShellOpen(Dialog* owner, std::string_view target) override;
  bool StartProgram(std::string_view path) override;
  void ShowHelp(std::string_view address) override;

 private:
  Prompts* previous_;
};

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

enum class Key { Enter, Escape, F1, Tab, ShiftTab, Space, Up, Down, Left, Right };
// Presses and releases the key on the control with the focus in the dialog's window (or
// on the dialog when none has it), delivered at once.
void PressKey(Dialog& dialog, Key key);
// Esc pressed and released, left waiting in the input queue as a press made during a
// long job would be: only pumping or PollEscape takes it.
void InjectEscape();
// The close box of a top-level dialog.
void RequestClose(Dialog& dialog);
// Runs `action` with the next modal dialog as soon as it is shown and its loop runs.
// Actions queue up: each modal dialog takes the next one.
void WhenModalShown(std::function<void(Dialog&)> action);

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
// Saves the dialog as it is drawn now to a PNG file; false on failure.
bool SaveScreenshot(Dialog& dialog, const std::string& path);

// The backend's own help window (when the real Prompts showed help).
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
