// Test helper of the command-line programs' tests: hrefwise-cli (or any command) run as a
// user runs it, through the shell.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace hrefwise::cli::testing {

struct CliRun {
  int status = -1;  // the exit status; -1 when the command did not end by exiting
  std::string out;  // what it wrote to standard output
};

// The text in single quotes for the shell.
inline std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char ch : text) {
    quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  }
  return quoted + "'";
}

// Runs the shell command line `command`.
inline CliRun RunShell(const std::string& command) {
  CliRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return run;
  }
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    run.out.append(buffer, n);
  }
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

// Runs hrefwise-cli with `arguments` (quoted for the shell already) in the folder `in`
// (the current one when empty); standard error goes to `errFile`.
inline CliRun RunCliIn(const std::string& in, const std::string& arguments,
                       const std::string& errFile = "/dev/null") {
  std::string command;
  if (!in.empty()) {
    command = "cd " + ShellQuote(in) + " && ";
  }
  return RunShell(command + ShellQuote(HREFWISE_CLI_PATH) + " " + arguments + " 2>" +
                  ShellQuote(errFile));
}

inline CliRun Cli(const std::string& arguments, const std::string& errFile = "/dev/null") {
  return RunCliIn("", arguments, errFile);
}

}  // namespace hrefwise::cli::testing
