// Starting this build's Windows programs from a test: with a test script named in their
// environment (HREFWISE_TEST_SCRIPT), with their standard output kept in a file, and
// never waiting longer than a limit.
#pragma once

#include <string>
#include <vector>

namespace window_test {

// A path of this machine as the Windows programs under Wine reach it: "/a/b" is
// "Z:\a\b" (Wine's drive for the host's root); other paths are left as they are.
std::string WindowsPath(const std::string& path);

class RunningProgram {
 public:
  // Starts `program` with `arguments` (each quoted on the command line); `scriptPath`,
  // when not empty, is given as HREFWISE_TEST_SCRIPT; standard output goes to
  // `outputPath` when not empty.
  RunningProgram(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& scriptPath, const std::string& outputPath = {});
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  bool Started() const { return process_ != nullptr; }
  // The exit status, or -1 when the program did not end within `seconds` (it is then
  // ended) or never started.
  int Wait(int seconds);

 private:
  void* process_ = nullptr;
};

// Runs a program to its end (at most `seconds`) and gives its exit status.
int RunProgram(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& scriptPath, int seconds, const std::string& outputPath = {});

// Waits at most `seconds` for a top-level dialog window of exactly this title.
bool WaitForDialogWindow(const std::string& title, int seconds);

}  // namespace window_test
