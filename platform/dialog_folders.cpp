/*
 * Keeps the last folder of each dialog in one map for the whole process and falls back to the home
 * folder for a key without an entry. The map has no lock, so calls that touch it must not overlap
 * across threads. NearestExistingFolder shares none of this state and asks only the file system.
 */
#include "platform/dialog_folders.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

namespace platform {
namespace {

// Built on the first call; std::less<> lets find() take a string_view without making a string.
std::map<std::string, std::string, std::less<>>& Remembered() {
  static std::map<std::string, std::string, std::less<>> folders;
  return folders;
}

}  // namespace

std::string DialogStartFolder(std::string_view key) {
  const auto& folders = Remembered();
  const auto found = folders.find(key);
  if (found != folders.end() && !found->second.empty()) {
    return found->second;
  }
  return HomeFolder();
}

void RememberDialogFolder(std::string_view key, std::string folder) {
  if (!folder.empty()) {
    Remembered()[std::string(key)] = std::move(folder);
  }
}

void ForgetDialogFolders() {
  Remembered().clear();
}

std::string HomeFolder() {
#ifdef _WIN32
  const char* home = std::getenv("USERPROFILE");
  return home != nullptr ? std::string(home) : std::string();
#else
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return home;
  }
  if (const passwd* account = ::getpwuid(::getuid()); account != nullptr && account->pw_dir) {
    return account->pw_dir;
  }
  return {};
#endif
}

std::string NearestExistingFolder(std::string_view path) {
  if (path.empty()) {
    return {};
  }
  std::error_code error;
  std::filesystem::path at = std::filesystem::absolute(std::filesystem::path(path), error);
  if (error) {
    return {};
  }
  // Resolves ".." by text before climbing, so "/site/img/../img" is tried as "/site/img".
  at = at.lexically_normal();
  while (true) {
    if (std::filesystem::is_directory(at, error)) {
      std::string text = at.string();
      // No trailing separator, except for the root itself.
      while (text.size() > 1 && (text.back() == '/' || text.back() == '\\') &&
             at.root_path().string() != text) {
        text.pop_back();
      }
      return text;
    }
    // Only the root is left, and its parent is itself: without this exit the loop would never end.
    if (!at.has_relative_path()) {
      return {};
    }
    at = at.parent_path();
  }
}

}  // namespace platform
