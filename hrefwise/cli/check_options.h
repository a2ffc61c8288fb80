// The options of `hrefwise-cli check` beyond the search options, and the site they
// describe: the trees a link may lead into, the root of root-relative links, the index
// files, the start pages and the ignore patterns.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "hrefwise/check/link_checker.h"
#include "hrefwise/cli/cli_options.h"
#include "shared/fs/file_system.h"

namespace hrefwise::cli {

enum class CheckFormat { Text, Json, Github };

struct CheckArguments {
  CommonArguments common;
  CheckFormat format = CheckFormat::Text;
  bool orphans = false;
  bool external = false;
  std::vector<std::string> startPages;  // as given
  std::optional<std::string> root;      // as given
  std::vector<std::string> indexNames = {"index.html", "index.htm"};
  std::vector<std::string> ignorePatterns;
  std::vector<std::string> ignoreFiles;
};

// Parses the arguments after "check"; modern links are on unless --classic-links.
// Returns an error message for a usage error.
std::optional<std::string> ParseCheckArguments(const std::vector<std::string>& argv,
                                               CheckArguments& arguments);

// The settings of the check over the PATHs: the trees (folder PATHs, the folders of
// file PATHs), the root (--root, else the first folder PATH, else the folder of the
// first PATH), the start pages (--start, else each index.htm and index.html at the top
// of a folder PATH, or a file PATH so named) and the ignore patterns (read from the
// ignore files). An error message when --root is no folder or an ignore file cannot be
// read.
std::optional<std::string> MakeCheckSettings(const CheckArguments& arguments,
                                             shared::fs::FileSystem& fs,
                                             check::CheckSettings& settings);

// The lines of the help text for check.
extern const char* const kCheckHelp;

}  // namespace hrefwise::cli
