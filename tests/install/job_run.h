// Running a Windows program together with every process it starts: an installer's
// uninstaller copies itself to the temporary folder and hands over to the copy, so its
// own process ends long before the work does.
#pragma once

#include <optional>
#include <string>

namespace install_test {

struct JobResult {
  int exitStatus = -1;  // of the program started (not of the processes it started)
  bool ended = false;   // every process of the job ended within the time given
  std::string failure;  // why the program could not be started, for the test's message
};

// Runs `commandLine` in a job of its own and waits at most `seconds` for the program
// and everything it started to end; whatever still runs then is ended. Standard output
// and standard error go to `outputPath` when given.
JobResult RunAsJob(const std::wstring& commandLine, int seconds,
                   const std::optional<std::wstring>& outputPath = std::nullopt);

}  // namespace install_test
