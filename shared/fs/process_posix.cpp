#include <cerrno>

#include <signal.h>
#include <unistd.h>

#include "shared/fs/process.h"

namespace shared::fs {

std::int64_t CurrentProcessId() {
  return static_cast<std::int64_t>(getpid());
}

bool ProcessHasEnded(std::int64_t pid) {
  if (pid <= 0 || static_cast<pid_t>(pid) != pid) {
    return false;  // 0 and negative numbers name groups of processes, not one
  }
  return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace shared::fs
