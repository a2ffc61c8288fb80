// Runs a program to its end with a chosen environment and working folder, and gives
// back its exit status and everything it wrote.
#pragma once

#include <string>
#include <vector>

namespace install_test {

struct ProcessResult {
  int exitCode = -1;  // the exit status, or -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// argv[0] is looked up on the PATH given in env (like a shell does) when it has no '/'.
// env holds NAME=value entries and replaces the whole environment.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         const std::string& workDir);

}  // namespace install_test
