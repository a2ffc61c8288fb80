#include <windows.h>

#include "shared/fs/process.h"

namespace shared::fs {
namespace {

// Rounding of file times (FAT keeps write times to two seconds) and steps of the clock
// smaller than this never make a running process's file look older than the process.
constexpr std::int64_t kClockSlack = 20'000'000;  // in units of 100 ns: 2 seconds

}  // namespace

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

bool ProcessStartedAfter(std::int64_t pid, std::int64_t fileTime) {
  if (pid <= 0 || pid > 0xFFFFFFFF) {
    return false;
  }
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  if (process == nullptr) {
    return false;
  }
  FILETIME created{};
  FILETIME exited{};
  FILETIME kernel{};
  FILETIME user{};
  const bool told = GetProcessTimes(process, &created, &exited, &kernel, &user) != 0;
  CloseHandle(process);
  const auto start = static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime);
  return told && start > kClockSlack && fileTime < start - kClockSlack;
}

}  // namespace shared::fs
