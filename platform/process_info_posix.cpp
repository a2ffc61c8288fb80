#include "platform/process_info.h"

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

}  // namespace platform
