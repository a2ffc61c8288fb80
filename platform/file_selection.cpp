#include "platform/prompts.h"

#include "shared/fs/file_system.h"

namespace platform {
namespace {

// The folder and the name joined with the system's separator, so that a picked file is
// written as a folder add writes it (and the list's duplicate rule sees it as the same).
std::string Joined(const std::string& folder, const std::string& name) {
  if (folder.empty()) {
    return name;
  }
  if (shared::fs::kNativeSeparators.find(folder.back()) != std::string_view::npos) {
    return folder + name;
  }
  return folder + shared::fs::kNativeSeparators[0] + name;
}

}  // namespace

std::vector<std::string> FileSelection::Paths() const {
  std::vector<std::string> paths;
  paths.reserve(names.size());
  for (const std::string& name : names) {
    paths.push_back(Joined(folder, name));
  }
  return paths;
}

std::string FileSelection::AsSelectionBlock() const {
  std::string block;
  if (names.size() == 1) {
    block = Joined(folder, names.front());
    block += '\0';
  } else {
    block = folder;
    block += '\0';
    for (const std::string& name : names) {
      block += name;
      block += '\0';
    }
  }
  block += '\0';
  return block;
}

}  // namespace platform
