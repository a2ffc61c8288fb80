/*
 * Turns one command-line argument at a time into settings of FixArguments and holds the help text
 * for the same options. ParseFixOption tries the plain flags first, then the options with a value,
 * and returns at the first that matches. The choices shared by image and background URLs go
 * through one helper. State is carried between calls solely by the caller's `arguments` and
 * `error`, so a repeated option overrides its earlier value.
 */
#include "hrefwise/cli/fix_options.h"

namespace hrefwise::cli {
namespace {

using rewrite::TextLinkTreatment;
using rewrite::UrlTreatment;

// The value after "name=" when `argument` is that option.
std::optional<std::string_view> ValueOf(std::string_view argument, std::string_view name) {
  // The size test comes first so that the index stays in range. For "--text-links=text" the name
  // has 12 characters, position 12 holds '=' and the value starts at 13. The result is a view into
  // `argument`, so it must be copied to outlive it.
  if (argument.size() > name.size() && argument.starts_with(name) && argument[name.size()] == '=') {
    return argument.substr(name.size() + 1);
  }
  if (argument == name) {
    return std::string_view();  // "--image-url" alone: an empty value, reported below
  }
  return std::nullopt;
}

// Matches whole words in lower case; an empty or unknown value gives nullopt, which the callers
// report through `bad`.
std::optional<UrlTreatment> UrlChoice(std::string_view value) {
  if (value == "leave")
    return UrlTreatment::Leave;
  if (value == "empty")
    return UrlTreatment::MakeEmpty;
  if (value == "replace")
    return UrlTreatment::Replace;
  return std::nullopt;
}

}  // namespace

// The header's extern declaration gives this const pointer external linkage; without that include
// it would be local to this file.
const char* const kFixOptionsHelp =
    "\nTreatment options (fix only):\n"
    "  --text-links=leave|text|empty         broken text links: leave, convert to text, "
    "make empty\n"
    "  --image-urls=leave|empty|replace      broken image URLs\n"
    "  --image-url=URL                       the replacement of broken image URLs\n"
    "  --background-urls=leave|empty|replace broken background image URLs\n"
    "  --background-url=URL                  the replacement of broken background URLs\n"
    "  --other-urls=leave|empty              broken modern links (--modern-links): leave,\n"
    "                                        or make empty (srcset candidates and refresh\n"
    "                                        tags removed)\n"
    "  --absolute-replacements               write the replacement URLs as given\n"
    "  --no-backup                           keep no .bak copy of the files\n"
    "  --sync                                flush the written files to the disk at the end\n"
    "  --plan=FILE                           rewrite from a plan (scan --json) of the files\n"
    "                                        the PATHs give, instead of scanning\n"
    "fix exit status: 0 every file processed, 1 some passed over or refused, 130 stopped,\n"
    "2 usage error, missing PATH or unreadable plan, 255 fatal error.\n";

bool ParseFixOption(std::string_view argument, FixArguments& arguments, std::string& error) {
  rewrite::DeletionOptions& options = arguments.deletion;
  // Answers true because the option was recognised, and keeps an earlier message, so the first bad
  // value is the one reported. The setting itself stays as it was.
  const auto bad = [&](std::string_view what) {
    if (error.empty()) {
      error = "bad value in " + std::string(argument) + " (" + std::string(what) + ")";
    }
    return true;
  };
  if (argument == "--absolute-replacements") {
    options.useRelativePaths = false;
    return true;
  }
  if (argument == "--no-backup") {
    options.makeBackups = false;
    return true;
  }
  if (argument == "--sync") {
    arguments.sync = true;
    return true;
  }
  if (auto value = ValueOf(argument, "--text-links")) {
    if (*value == "leave") {
      options.textLinks = TextLinkTreatment::Leave;
    } else if (*value == "text") {
      options.textLinks = TextLinkTreatment::ConvertToText;
    } else if (*value == "empty") {
      options.textLinks = TextLinkTreatment::MakeEmpty;
    } else {
      return bad("leave, text or empty");
    }
    return true;
  }
  if (auto value = ValueOf(argument, "--image-urls")) {
    const auto choice = UrlChoice(*value);
    if (!choice) {
      return bad("leave, empty or replace");
    }
    options.imageUrls = *choice;
    return true;
  }
  if (auto value = ValueOf(argument, "--background-urls")) {
    const auto choice = UrlChoice(*value);
    if (!choice) {
      return bad("leave, empty or replace");
    }
    options.backgroundUrls = *choice;
    return true;
  }
  // Compared here and not through UrlChoice, since "replace" is no choice for these links.
  if (auto value = ValueOf(argument, "--other-urls")) {
    if (*value == "leave") {
      options.otherUrls = rewrite::OtherUrlTreatment::Leave;
    } else if (*value == "empty") {
      options.otherUrls = rewrite::OtherUrlTreatment::MakeEmptyOrDelete;
    } else {
      return bad("leave or empty");
    }
    return true;
  }
  // 12 is the length of the prefix with its '='. "--image-urls=" has an 's' at that place and
  // cannot match. An empty URL is accepted, and the treatment is not changed.
  if (argument.starts_with("--image-url=")) {
    options.imageUrl = std::string(argument.substr(12));
    return true;
  }
  if (argument.starts_with("--background-url=")) {
    options.backgroundUrl = std::string(argument.substr(17));
    return true;
  }
  if (auto value = ValueOf(argument, "--plan")) {
    if (value->empty()) {
      return bad("a file name");
    }
    arguments.planPath = std::string(*value);
    return true;
  }
  // Nothing was changed in `arguments` or `error`.
  return false;
}

}  // namespace hrefwise::cli
