// The table of hrefwise-cli's subcommands; each lives in its own *_command.cpp.
#pragma once

#include <string>
#include <vector>

namespace hrefwise::cli {

struct Subcommand {
  const char* name;
  int (*run)(const std::vector<std::string>& argv);
  const char* help;  // extra lines of --help, or nullptr
};

const std::vector<Subcommand>& Subcommands();

}  // namespace hrefwise::cli
