// hrefwise-cli scan: builds the file list, runs both passes as the Scan page does and
// prints the result as text or JSON. Returns the exit status.
#pragma once

#include <string>
#include <vector>

namespace hrefwise::cli {

int RunScanCommand(const std::vector<std::string>& argv);

}  // namespace hrefwise::cli
