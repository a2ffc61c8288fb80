// The switch between the backend's own prompts and the scripted ones of the tests, the
// same for every backend.
#include "platform/prompts.h"

namespace platform {
namespace {

// Returns the pointer by reference, so that InstallPrompts can write the same variable that
// CurrentPrompts reads; it starts as null, which means the backend's own prompts.
Prompts*& Installed() {
  static Prompts* installed = nullptr;
  return installed;
}

}  // namespace

// Decided anew on each call, so a newly installed object serves the very next shorthand call.
Prompts& CurrentPrompts() {
  return Installed() != nullptr ? *Installed() : BackendPrompts();
}

// Only the pointer is kept: the caller must keep the object alive until another one or nullptr is
// installed.
void InstallPrompts(Prompts* prompts) {
  Installed() = prompts;
}

Answer ShowMessageBox(Dialog* owner, const MessageBoxRequest& request) {
  return CurrentPrompts().MessageBox(owner, request);
}

std::optional<FileSelection> OpenFileDialog(Dialog* owner, const OpenFileRequest& request) {
  return CurrentPrompts().OpenFile(owner, request);
}

std::optional<std::string> BrowseForFolder(Dialog* owner, std::string_view title,
                                           std::string_view startFolder) {
  return CurrentPrompts().BrowseForFolder(owner, title, startFolder);
}

bool ShellOpen(Dialog* owner, std::string_view target) {
  return CurrentPrompts().ShellOpen(owner, target);
}

bool StartProgram(std::string_view path) {
  return CurrentPrompts().StartProgram(path);
}

void ShowHelp(std::string_view address) {
  CurrentPrompts().ShowHelp(address);
}

}  // namespace platform
