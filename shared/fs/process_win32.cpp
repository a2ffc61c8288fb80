#include <windows.h>

#include "shared/fs/process.h"

namespace shared::fs {

std::int64_t CurrentProcessId() {
  return static_cast<std::int64_t>(GetCurrentProcessId());
}

bool ProcessHasEnded(std::int64_t pid) {
  if (pid <= 0 || pid > 0xFFFFFFFF) {
    return false;
  }
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  if (process == nullptr) {
    // No such process; a process that exists but may not be asked counts as running.
    return GetLastError() == ERROR_INVALID_PARAMETER;
  }
  DWORD code = 0;
  const bool ended = GetExitCodeProcess(process, &code) != 0 && code != STILL_ACTIVE;
  CloseHandle(process);
  return ended;
}

}  // namespace shared::fs
