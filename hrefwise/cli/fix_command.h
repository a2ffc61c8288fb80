// hrefwise-cli fix: the scan (or a plan's records), then the processing of every listed
// file as the Processing page does it, with the treatment and backup options of the link
// deletion options page. Returns the exit status.
#pragma once

#include <string>
#include <vector>

namespace hrefwise::cli {

int RunFixCommand(const std::vector<std::string>& argv);

}  // namespace hrefwise::cli
