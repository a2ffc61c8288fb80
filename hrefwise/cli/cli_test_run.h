// Test helper of this folder: hrefwise-cli run as a user runs it, through the shell.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace hrefwise::cli::testing {

struct CliRun {
  int status = -1;
  std::string out;
};

// Runs hrefwise-cli with `arguments` (already quoted for the shell); standard error goes
// to `errFile` when given.
inline CliRun Cli(const std::string& arguments, const std::string& errFile = "/dev/null") {
  const std::string command =
      std::string("'") + HREFWISE_CLI_PATH + "' " + arguments + " 2>'" + errFile + "'";
  CliRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return run;
  }
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    run.out.append(buffer, n);
  }
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

inline std::string Quote(const std::string& path) {
  return "'" + path + "'";
}

}  // namespace hrefwise::cli::testing
