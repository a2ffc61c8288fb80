// The user-interface services of the platform: the application object, building dialogs
// from templates, the message loop, Esc polling, cursors and system colours.
//
// The backend's duty: define every symbol declared here (platform/qt/application.cpp and
// event_loop.cpp; platform/win32/application.cpp), its dialogs being the backend's own
// implementation of Dialog (dialog.h), and make RunModalDialog and CreateChildDialog
// build them from the template as dialog_template.h and dialog_units.h describe.
//
// Threads: every call runs on the user-interface thread, the one that made the
// Application, except ProgramDirectory and TerminateProcess, which any thread may call.
// Long jobs run inside a message handler; they keep the window alive with PumpMessages
// and look for Esc with PollEscape.
#pragma once

#include <memory>
#include <string_view>

#include "platform/dialog.h"
#include "platform/dialog_template.h"

namespace platform {

// The platform's application object: exactly one, created first thing in main and kept
// until the program ends. `argc` and `argv` must outlive it.
class Application {
 public:
  Application(int& argc, char** argv);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The folder of the running program file (no trailing separator).
  static std::string ProgramDirectory();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Builds the dialog, sends it Init, shows it (centred when its template says so) and runs
// its modal loop: other windows of the program take no input meanwhile. Returns the value
// given to Dialog::End, or the code of PostQuit when the quit request ended the loop.
// `owner` may be nullptr.
int RunModalDialog(const DialogTemplate& dialogTemplate, DialogProc proc, Dialog* owner);

// Builds a child dialog inside `parent`, hidden, at the parent's top left corner, and
// sends it Init before returning. The parent owns it: it lives until the parent is
// destroyed. nullptr when the template cannot be built (no controls of a known kind, a
// size that is not positive).
Dialog* CreateChildDialog(const DialogTemplate& dialogTemplate, DialogProc proc, Dialog& parent);

// Queues the quit request: when it is taken off the queue every running modal loop ends,
// the innermost first, each returning `code`.
void PostQuit(int code);

// Dispatches every message waiting for the program's windows and returns when none is
// left. Does no keyboard navigation of its own beyond what the controls do.
void PumpMessages();

// 1 when Esc is down now or was pressed since the previous call, else 0. Sees presses
// made while the caller does not pump messages: it looks at the waiting input itself
// (other waiting user input is set aside meanwhile and commands posted to dialogs stay
// queued). A caller about to start a long job calls it once and discards the answer.
int PollEscape();

enum class CursorShape { Arrow, Wait };
// The pointer shown over all windows of the program until the next call.
void SetCursorShape(CursorShape shape);

enum class SystemColour { Face, Text };
// The colour that the desktop theme gives dialog backgrounds (Face) and their text.
Colour GetSystemColour(SystemColour which);

// Ends the process at once with `code`, without saving or cleaning anything up.
[[noreturn]] void TerminateProcess(int code);

}  // namespace platform
