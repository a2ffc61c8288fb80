// The options that only `hrefwise-cli fix` takes: the treatments of broken links (the
// link deletion options page), backups and plans.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "hrefwise/rewrite/deletion_options.h"

namespace hrefwise::cli {

struct FixArguments {
  rewrite::DeletionOptions deletion;  // a first run's choices unless options say otherwise
  std::optional<std::string> planPath;
  bool sync = false;  // --sync: the file systems written to are flushed at the end
};

// Takes `argument` if it is an option of fix and answers whether it took it. A known
// option with a value it cannot take is taken and leaves a message in `error`.
bool ParseFixOption(std::string_view argument, FixArguments& arguments, std::string& error);

// The fix options' lines of the help text.
extern const char* const kFixOptionsHelp;

}  // namespace hrefwise::cli
