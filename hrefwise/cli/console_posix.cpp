#include <csignal>
#include <initializer_list>

#include <unistd.h>

#include "hrefwise/cli/console.h"

namespace hrefwise::cli {
namespace {

volatile std::sig_atomic_t interrupts = 0;

extern "C" void OnInterrupt(int) {
  interrupts = 1;
}

}  // namespace

void PrepareConsole() {}

bool StandardErrorIsTerminal() {
  return isatty(STDERR_FILENO) == 1;
}

void CatchInterrupts() {
  // A request to end (SIGTERM) and a closed terminal (SIGHUP) stop the work as Ctrl-C
  // does, at a file boundary, rather than ending the process in the middle of a file.
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    std::signal(signal, OnInterrupt);
  }
}

bool TakeInterrupt() {
  if (interrupts == 0) {
    return false;
  }
  interrupts = 0;
  return true;
}

}  // namespace hrefwise::cli
