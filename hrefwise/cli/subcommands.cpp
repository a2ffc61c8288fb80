#include "hrefwise/cli/subcommands.h"

#include "hrefwise/cli/scan_command.h"

namespace hrefwise::cli {

const std::vector<Subcommand>& Subcommands() {
  static const std::vector<Subcommand> commands = {
      {"scan", RunScanCommand, nullptr},
  };
  return commands;
}

}  // namespace hrefwise::cli
