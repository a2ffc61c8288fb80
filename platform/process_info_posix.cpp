/*
 * Asks the system anew on each call, through the /proc link, the real user id and the C library's
 * environment; nothing is cached.
 */
#include "platform/process_info.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace platform {

std::string ProgramFilePath() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : program.string();
}

std::string CurrentUserTag() {
  return std::to_string(::getuid());
}

std::optional<std::string> TakeEnvironmentVariable(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) {
    return std::nullopt;
  }
  // Copied first, because `value` points into the environment that unsetenv changes.
  std::string taken(value);
  ::unsetenv(name.c_str());
  return taken;
}

}  // namespace platform
