/*
 * Forks a child that ends at once, reaps it and returns the number it had.
 */
#include <sys/wait.h>
#include <unistd.h>

#include "shared/fs/ended_process.h"

namespace shared::fs {

std::int64_t EndedProcess() {
  const pid_t child = fork();
  if (child == 0) {
    _exit(0);
  }
  if (child < 0) {
    return -1;
  }
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

}  // namespace shared::fs
