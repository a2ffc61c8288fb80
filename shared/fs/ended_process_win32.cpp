/*
 * Runs a command shell that exits at once, waits for its end and returns its number.
 */
#include <windows.h>

#include "shared/fs/ended_process.h"

namespace shared::fs {

std::int64_t EndedProcess() {
  // CreateProcessW may write into its command line, so this is an array, not a literal.
  wchar_t command[] = L"cmd.exe /c exit 0";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                     &startup, &started) == 0) {
    return -1;
  }
  WaitForSingleObject(started.hProcess, INFINITE);
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return static_cast<std::int64_t>(started.dwProcessId);
}

}  // namespace shared::fs
