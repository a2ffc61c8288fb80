// The options that hrefwise-cli's subcommands share: the search options, the output
// switches and the PATHs, parsed from the command line in any order.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hrefwise/cli/exit_status.h"
#include "hrefwise/scan/scan_options.h"

namespace hrefwise::cli {


struct CommonArguments {
  std::vector<std::string> paths;
  scan::ScanOptions scanOptions;
  bool includeSubfolders = true;
  bool json = false;
  bool quiet = false;
  unsigned jobs = 0;  // --jobs=N: the scan's workers; 0 one per hardware thread
};

// The largest --jobs count taken.
inline constexpr unsigned kMaxJobs = 1024;

// Takes one argument if it is a search or output option; false when it is not one.
bool ParseCommonOption(std::string_view argument, CommonArguments& arguments);

// Parses the arguments after the subcommand. `extra`, when given, is offered every
// option that is not a common one and answers whether it took it. A "--" ends the
// options. Returns an error message for an unknown option or no PATH at all
// (`needPaths`).
std::optional<std::string> ParseArguments(const std::vector<std::string>& argv,
                                          CommonArguments& arguments, bool needPaths,
                                          const std::function<bool(std::string_view)>& extra = {});

// The search options' lines of the help text.
extern const char* const kSearchOptionsHelp;

}  // namespace hrefwise::cli
