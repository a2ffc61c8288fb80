/*
 * Builds the fixed table of subcommands on the first call and returns that same vector from then
 * on. An entry's help may be nullptr, as for scan, so test it before printing.
 */
#include "hrefwise/cli/subcommands.h"

#include "hrefwise/cli/check_command.h"
#include "hrefwise/cli/check_options.h"
#include "hrefwise/cli/fix_command.h"
#include "hrefwise/cli/fix_options.h"
#include "hrefwise/cli/scan_command.h"

namespace hrefwise::cli {

const std::vector<Subcommand>& Subcommands() {
  static const std::vector<Subcommand> commands = {
      {"scan", RunScanCommand, nullptr},
      {"fix", RunFixCommand, kFixOptionsHelp},
      {"check", RunCheckCommand, kCheckHelp},
  };
  return commands;
}

}  // namespace hrefwise::cli
