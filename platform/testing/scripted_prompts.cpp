/*
 * Stands in for the user in tests: while a ScriptedPrompts lives, it is the installed Prompts and
 * no real dialog appears. Each request is recorded with its strings copied, then answered from the
 * front of a queue or by a fixed result that the test sets beforehand. Objects may nest but must
 * be destroyed in reverse order, since each one puts back the Prompts it found.
 */
#include "platform/testing/scripted_prompts.h"

#include "platform/dialog.h"

namespace platform::testing {
namespace {

// -1 records a prompt without an owner.
int OwnerId(Dialog* owner) {
  return owner == nullptr ? -1 : owner->TemplateId();
}

}  // namespace

// Answers as pressing Enter at once would: YesNo with defaultButton 2 gives No, and a value other
// than 2 means the first button.
Answer DefaultAnswer(const MessageBoxRequest& request) {
  const bool second = request.defaultButton == 2;
  switch (request.buttons) {
    case MessageButtons::Ok:
      return Answer::Ok;
    case MessageButtons::OkCancel:
      return second ? Answer::Cancel : Answer::Ok;
    case MessageButtons::YesNo:
      return second ? Answer::No : Answer::Yes;
  }
  return Answer::Ok;
}

// The current Prompts is read in the initializer, before this object takes its place.
ScriptedPrompts::ScriptedPrompts() : previous_(&CurrentPrompts()) {
  InstallPrompts(this);
}

ScriptedPrompts::~ScriptedPrompts() {
  // Going back to the backend's own Prompts unless another scripted one was active.
  InstallPrompts(previous_ == this ? nullptr : previous_);
}

Answer ScriptedPrompts::MessageBox(Dialog* owner, const MessageBoxRequest& request) {
  MessageBoxCall call{
      OwnerId(owner), std::string(request.caption), std::string(request.text), request.buttons,
      request.icon,   request.defaultButton,        request.taskModal};
  messageBoxes.push_back(call);
  // The hook runs before the queue is looked at, so it can still queue the answer to this very
  // box. It gets the local copy, which stays valid if it changes messageBoxes.
  if (onMessageBox) {
    onMessageBox(call);
  }
  if (messageBoxAnswers.empty()) {
    // Counted so that a test can notice a box it did not expect.
    ++unscriptedMessageBoxes;
    return DefaultAnswer(request);
  }
  const Answer answer = messageBoxAnswers.front();
  messageBoxAnswers.pop_front();
  return answer;
}

std::optional<FileSelection> ScriptedPrompts::OpenFile(Dialog* owner,
                                                       const OpenFileRequest& request) {
  FileDialogCall call{OwnerId(owner),
                      std::string(request.title),
                      {},
                      request.multipleSelection,
                      request.startFolder};
  for (const FileFilter& filter : request.filters) {
    call.filters.emplace_back(std::string(filter.label), std::string(filter.pattern));
  }
  fileDialogs.push_back(std::move(call));
  // With nothing queued the result is that of a cancelled dialog, and no counter records it.
  if (fileAnswers.empty()) {
    return std::nullopt;
  }
  std::optional<FileSelection> answer = std::move(fileAnswers.front());
  fileAnswers.pop_front();
  return answer;
}

std::optional<std::string> ScriptedPrompts::BrowseForFolder(Dialog* owner, std::string_view title,
                                                            std::string_view startFolder) {
  folderDialogs.push_back(
      FolderDialogCall{OwnerId(owner), std::string(title), std::string(startFolder)});
  if (folderAnswers.empty()) {
    return std::nullopt;
  }
  std::optional<std::string> answer = std::move(folderAnswers.front());
  folderAnswers.pop_front();
  return answer;
}

// Nothing is opened: the target is noted and the test's chosen outcome returned, with the owner
// ignored.
bool ScriptedPrompts::ShellOpen(Dialog*, std::string_view target) {
  shellOpens.emplace_back(target);
  return shellOpenSucceeds;
}

bool ScriptedPrompts::StartProgram(std::string_view path) {
  programStarts.emplace_back(path);
  return programStartSucceeds;
}

void ScriptedPrompts::ShowHelp(std::string_view address) {
  helpRequests.emplace_back(address);
}

}  // namespace platform::testing
