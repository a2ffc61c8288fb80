/*
 * Parses the options and paths that commands have in common. ParseArguments walks the arguments in
 * order and offers each option first to ParseCommonOption and then to the command's own callback;
 * what is not an option becomes a path. The first option that neither accepts ends the parsing
 * with a message, leaving the values set so far in place.
 */
#include "hrefwise/cli/cli_options.h"

#include <charconv>

namespace hrefwise::cli {

const char* const kSearchOptionsHelp =
    "  --no-subfolders         do not add the files of subfolders\n"
    "  --tags-in-scripts       treat strings with tags as tags inside scripts\n"
    "  --no-script-urls        do not take strings with protocol names inside scripts\n"
    "  --no-saved-from         do not use the \"saved from url\" comments\n"
    "  --absolute-paths        propose absolute paths instead of relative ones\n"
    "  --no-find-replacements  no same-name search for unrecognized web URLs\n"
    "  --no-decode             do not convert coded characters in URLs\n"
    "  --no-add-http           do not add \"http://\" to web addresses\n"
    "  --no-add-mailto         do not add \"mailto:\" to e-mail addresses\n"
    "  --modern-links          also find modern links (srcset, media, forms, style\n"
    "                          attributes, refresh, @import strings)\n"
    "  --jobs=N                work on N cores (N >= 1; 0 or absent: all of them);\n"
    "                          every output is the same for every N\n"
    "  --json                  print one JSON object instead of the text output\n"
    "  --quiet                 no progress line\n";

// False means either an unknown option or a --jobs value that was refused; ParseArguments tells
// the two apart for its message.
bool ParseCommonOption(std::string_view argument, CommonArguments& arguments) {
  scan::ScanOptions& o = arguments.scanOptions;
  struct Flag {
    std::string_view name;
    bool* target;
    bool value;
  };
  // Each row holds the value to store, since the "--no-" options switch something off. Names must
  // match exactly, so "--json=1" is not accepted.
  const Flag flags[] = {
      {"--no-subfolders", &arguments.includeSubfolders, false},
      {"--tags-in-scripts", &o.tagsInScripts, true},
      {"--no-script-urls", &o.scriptUrls, false},
      {"--no-saved-from", &o.savedFrom, false},
      {"--absolute-paths", &o.relativePaths, false},
      {"--no-find-replacements", &o.findReplacements, false},
      {"--no-decode", &o.decode, false},
      {"--no-add-http", &o.addHttp, false},
      {"--no-add-mailto", &o.addMailto, false},
      {"--modern-links", &o.modernLinks, true},
      {"--json", &arguments.json, true},
      {"--quiet", &arguments.quiet, true},
  };
  for (const Flag& flag : flags) {
    if (argument == flag.name) {
      *flag.target = flag.value;
      return true;
    }
  }
  constexpr std::string_view kJobs = "--jobs=";
  if (argument.starts_with(kJobs)) {
    // The whole rest must be a number: "4x" stops before the 'x', "-1" does not parse as unsigned,
    // and a number too large for the type sets error. 0 is accepted, and a refused value leaves
    // arguments.jobs as it was.
    const std::string_view digits = argument.substr(kJobs.size());
    unsigned jobs = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), jobs);
    // A count the machine cannot have is refused rather than taken as "all cores".
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        jobs > kMaxJobs) {
      return false;
    }
    arguments.jobs = jobs;
    return true;
  }
  return false;
}

std::optional<std::string> ParseArguments(const std::vector<std::string>& argv,
                                          CommonArguments& arguments, bool needPaths,
                                          const std::function<bool(std::string_view)>& extra) {
  bool optionsEnded = false;
  for (const std::string& argument : argv) {
    // The first "--" ends the options and is dropped; after it "-a.htm" is a path, and so is a
    // second "--".
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
      // Common options are tried first, so a command cannot give one another meaning. The callback
      // may be empty and is tested before the call, which would throw otherwise.
      if (!ParseCommonOption(argument, arguments) && !(extra && extra(argument))) {
        if (argument.starts_with("--jobs=")) {
          return "--jobs needs a number of cores from 0 (all of them) to " +
                 std::to_string(kMaxJobs) + ": " + argument;
        }
        return "unknown option: " + argument;
      }
    } else {
      arguments.paths.push_back(argument);
    }
  }
  if (needPaths && arguments.paths.empty()) {
    return std::string("no PATH given");
  }
  return std::nullopt;
}

}  // namespace hrefwise::cli
