// The scan observer of scan and fix, and the plan of a scan: each file's size and SHA-256
// as the scan read it (the scan notes them in the table, so the plan costs no second read
// of the scanned files), and those of the few files that the scan did not read, read when
// the plan is made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "hrefwise/cli/scan_output.h"
#include "hrefwise/cli/terminal_progress.h"
#include "hrefwise/scan/link_table.h"
#include "shared/fs/file_system.h"

namespace hrefwise::cli {

class PlanningObserver : public CliScanObserver {
 public:
  PlanningObserver(bool showProgress, std::size_t fileCount)
      : CliScanObserver(showProgress, static_cast<std::int32_t>(fileCount)) {}

  // The plan of the scan over `files` (the scanned list, in order) that filled `table`:
  // the files that the scan did not read are read now (on `jobs` workers, as the scan's
  // --jobs counts them); one that cannot be read has size -1 and no digest.
  static std::vector<PlanEntry> Plan(const std::vector<std::string>& files,
                                     const scan::LinkTable& table, shared::fs::FileSystem& fs,
                                     unsigned jobs = 1);
};

}  // namespace hrefwise::cli
