// hrefwise-cli: the wizard's job without windows. One file per subcommand.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "hrefwise/cli/cli_options.h"
#include "hrefwise/cli/console.h"
#include "hrefwise/cli/subcommands.h"
#include "shared/fs/program_arguments.h"
#include "shared/text/printable_text.h"

namespace {

// The version of Hrefwise, as its About box shows it.
constexpr const char* kVersionText = "hrefwise-cli (Hrefwise) 1.12a";

// Usage errors do not print this text; PrintHelp writes it to standard output, and an error only
// points there through kSeeHelp.
constexpr const char* kUsage =
    "Usage: hrefwise-cli scan [OPTIONS] PATH...\n"
    "       hrefwise-cli fix  [OPTIONS] PATH...\n"
    "       hrefwise-cli check [OPTIONS] PATH...\n"
    "       hrefwise-cli --help | --version\n";

// A usage error is told in one line on standard error; the usage is in the help.
constexpr const char* kSeeHelp = " (see hrefwise-cli --help)\n";

// Puts the parts shared by the subcommands first, then lets each one append its own help, so a new
// entry in Subcommands() shows up here without a change.
void PrintHelp() {
  std::cout << kUsage
            << "\nFinds the broken links of the web pages, style sheets and scripts below the\n"
               "PATHs (files or folders) and proposes repairs.\n\nSearch options:\n"
            << hrefwise::cli::kSearchOptionsHelp
            << "\nExit status: 0 no record made, 1 records made, 130 stopped (Ctrl-C),\n"
               "2 usage error or missing PATH, 255 fatal error.\n";
  // A subcommand whose help is null gets no section, but main can still run it by name.
  for (const hrefwise::cli::Subcommand& command : hrefwise::cli::Subcommands()) {
    if (command.help != nullptr) {
      std::cout << command.help;
    }
  }
}

}  // namespace

// Looks at the first argument alone to choose what to do; whatever a subcommand returns becomes
// the exit status.
int main(int argc, char** argv) {
  hrefwise::cli::PrepareConsole();
  const std::vector<std::string> arguments = shared::fs::ProgramArguments(argc, argv);
  if (arguments.empty()) {
    std::cerr << "hrefwise-cli: no command given" << kSeeHelp;
    return hrefwise::cli::kExitUsage;
  }
  // front() needs a non-empty vector, which the return above ensures.
  const std::string& first = arguments.front();
  if (first == "--help" || first == "-h") {
    PrintHelp();
    return 0;
  }
  if (first == "--version") {
    std::cout << kVersionText << "\n";
    return 0;
  }
  // The name is left out of what run receives: "scan a b" hands it {"a", "b"}. A --help after the
  // name is therefore the subcommand's to handle.
  for (const hrefwise::cli::Subcommand& command : hrefwise::cli::Subcommands()) {
    if (first == command.name) {
      return command.run(std::vector<std::string>(arguments.begin() + 1, arguments.end()));
    }
  }
  std::cerr << "hrefwise-cli: unknown command: " << shared::text::PrintableText(first) << kSeeHelp;
  return hrefwise::cli::kExitUsage;
}
