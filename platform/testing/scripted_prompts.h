// Scripted answers for every prompt (message boxes, file and folder dialogs, the shell,
// program starts, help), for tests and for a program's test mode: nothing waits for a
// person. The same for every backend: it is installed through the switch of
// platform/prompts.h, so the backend's own prompts are never reached while it lives.
//
// All calls run on the user-interface thread.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/prompts.h"

namespace platform::testing {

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

// The answer a message box gives when its default button is pressed.
Answer DefaultAnswer(const MessageBoxRequest& request);

}  // namespace platform::testing
