#include "platform/prompts.h"

namespace platform {
namespace {

std::string Joined(const std::string& folder, const std::string& name) {
  if (folder.empty()) {
    return name;
  }
  if (folder.back() == '/') {
    return folder + name;
  }
  return folder + "/" + name;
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
