#include <windows.h>

#include <atomic>
#include <cstdio>

#include <io.h>

#include "hrefwise/cli/console.h"

namespace hrefwise::cli {
namespace {

// The handler runs on a thread of its own that the system starts.
std::atomic<bool> interrupted{false};

BOOL WINAPI OnConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      interrupted = true;
      return TRUE;
    case CTRL_CLOSE_EVENT:
      // Returning ends the process at once; waiting here lets the main thread stop at
      // its next poll and end the program itself (the system still ends it after a few
      // seconds).
      interrupted = true;
      Sleep(INFINITE);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void PrepareConsole() {
  SetConsoleOutputCP(CP_UTF8);
}

bool StandardErrorIsTerminal() {
  return _isatty(_fileno(stderr)) != 0;
}

void CatchInterrupts() {
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

bool TakeInterrupt() {
  return interrupted.exchange(false);
}

}  // namespace hrefwise::cli
