/*
 * Turns the command line into one action with its settings. A loop takes options until "--" or the
 * first word that is not an option, and then exactly one word must be left as the folder. Help and
 * version return at once, so words after them are not examined, while an unknown option before
 * them is still an error.
 */
#include "reverto/cli/arguments.h"

#include <string_view>

namespace reverto::cli {

namespace {

Arguments UsageError(std::string reason) {
  Arguments result;
  result.action = Arguments::Action::UsageError;
  result.error = std::move(reason);
  return result;
}

}  // namespace

Arguments ParseArguments(const std::vector<std::string>& args) {
  static constexpr std::string_view kExtOption = "--ext=";
  Arguments result;
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      // Steps over "--" itself, so that i stands at the folder.
      ++i;
      break;
    }
    if (arg.empty() || arg[0] != '-' || arg == "-") {
      break;  // the folder
    }
    if (arg == "--help" || arg == "-h") {
      result.action = Arguments::Action::Help;
      return result;
    }
    if (arg == "--version") {
      result.action = Arguments::Action::Version;
      return result;
    }
    if (arg == "--delete") {
      result.deleteMode = true;
    } else if (arg == "--no-subfolders") {
      result.includeSubfolders = false;
    } else if (arg.compare(0, kExtOption.size(), kExtOption) == 0) {
      // Nothing after the '=' gives an empty extension; when the option is repeated, the last one
      // counts.
      result.extension = arg.substr(kExtOption.size());
    } else {
      return UsageError("unknown option " + arg);
    }
  }
  if (i == args.size()) {
    return UsageError("no FOLDER given");
  }
  if (i + 1 != args.size()) {
    return UsageError("one FOLDER only, after the options: unexpected " + args[i + 1]);
  }
  if (args[i].empty()) {
    return UsageError("the FOLDER is empty");
  }
  result.folder = args[i];
  return result;
}

}  // namespace reverto::cli
