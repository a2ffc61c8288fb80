// Message boxes, the common file dialogs, the shell and help: the services that talk to
// the user or to other programs. Each goes through the current Prompts object: the real
// one of the backend, or a scripted one installed by the tests
// (platform/testing/scripted_prompts.h) so that no test ever waits for a person.
//
// The backend's duty: define BackendPrompts (platform/qt/qt_prompts.cpp,
// platform/win32/win32_prompts.cpp); the switch and the shorthands are prompts.cpp's.
// Every call runs on the user-interface thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Dialog;

enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageIcon { None, Error, Question, Warning, Information };
enum class Answer { Ok, Cancel, Yes, No };

struct MessageBoxRequest {
  std::string_view text;
  std::string_view caption;
  MessageButtons buttons = MessageButtons::Ok;
  MessageIcon icon = MessageIcon::None;
  int defaultButton = 1;   // 1 = the first button, 2 = the second
  bool taskModal = false;  // blocks every window of the program even without an owner
};

// One entry of a file dialog's filter list: the label shown and the patterns it lets
// through ("*.htm;*.html"). Patterns match letters in either case, and "*.*" matches
// every file, names without a dot included.
struct FileFilter {
  std::string_view label;
  std::string_view pattern;
};

struct OpenFileRequest {
  std::string_view title;
  std::vector<FileFilter> filters;  // the first is the one in force
  bool multipleSelection = false;
  // The folder the dialog opens in (platform/dialog_folders.h); empty: wherever the
  // system's dialog opens by itself.
  std::string startFolder;
  // The dialog only lets existing files in existing folders be chosen.
};

// The files picked in a file-open dialog: one folder and the names chosen in it, in the
// order the dialog gave them.
struct FileSelection {
  std::string folder;              // no trailing separator except for the root
  std::vector<std::string> names;  // at least one
  // Full paths of the names.
  std::vector<std::string> Paths() const;
  // The selection as the original platform's multiple-selection buffer lays it out: a
  // single file as its full path followed by an empty text; several as the folder, then
  // each name, each text ended by a zero byte, and one more zero byte at the end.
  std::string AsSelectionBlock() const;
};

class Prompts {
 public:
  virtual ~Prompts() = default;
  virtual Answer MessageBox(Dialog* owner, const MessageBoxRequest& request) = 0;
  // nullopt when the user cancelled.
  virtual std::optional<FileSelection> OpenFile(Dialog* owner, const OpenFileRequest& request) = 0;
  // The folder chosen (file-system folders only), or nullopt when cancelled. The browser
  // opens with `startFolder` selected (shown in its parent folder); empty: wherever the
  // system's browser opens by itself.
  virtual std::optional<std::string> BrowseForFolder(Dialog* owner, std::string_view title,
                                                     std::string_view startFolder) = 0;
  // Opens an address (web, mailto:, file:) or a local file with the user's program for it.
  // False when nothing could be started; callers may ignore it.
  virtual bool ShellOpen(Dialog* owner, std::string_view target) = 0;
  // Starts a program file with no arguments, detached from this one. No shell reads the
  // path. False when it could not be started.
  virtual bool StartProgram(std::string_view path) = 0;
  // Shows a help address "<folder>/<Name>.chm::/<topic path>[>window]" (platform/help_address.h)
  // in the program's help window.
  virtual void ShowHelp(std::string_view address) = 0;
};

// The backend's own prompts, which talk to the user.
Prompts& BackendPrompts();

// The Prompts in use. Install nullptr to go back to the backend's own.
Prompts& CurrentPrompts();
void InstallPrompts(Prompts* prompts);

// Shorthands over CurrentPrompts().
Answer ShowMessageBox(Dialog* owner, const MessageBoxRequest& request);
std::optional<FileSelection> OpenFileDialog(Dialog* owner, const OpenFileRequest& request);
std::optional<std::string> BrowseForFolder(Dialog* owner, std::string_view title,
                                           std::string_view startFolder);
bool ShellOpen(Dialog* owner, std::string_view target);
bool StartProgram(std::string_view path);
void ShowHelp(std::string_view address);

}  // namespace platform
