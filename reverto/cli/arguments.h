// The command line of reverto-cli:
//   reverto-cli [--delete] [--no-subfolders] [--ext=EXT] FOLDER
//   reverto-cli --help | --version
// Options come before FOLDER; "--" ends them, for a folder whose name starts with '-'.
#pragma once

#include <string>
#include <vector>

namespace reverto::cli {

struct Arguments {
  enum class Action { Run, Help, Version, UsageError };
  Action action = Action::Run;
  std::string folder;
  std::string extension = "bak";
  bool includeSubfolders = true;
  bool deleteMode = false;
  std::string error;  // the one-line reason of a UsageError
};

// `args` without the program name.
Arguments ParseArguments(const std::vector<std::string>& args);

}  // namespace reverto::cli
