// hrefwise-cli check: the link checker for continuous integration.
#pragma once

#include <string>
#include <vector>

namespace hrefwise::cli {

int RunCheckCommand(const std::vector<std::string>& argv);

}  // namespace hrefwise::cli
