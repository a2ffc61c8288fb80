// The scan observer of scan and fix when the output needs a plan: notes each file's size
// and SHA-256 as the scan reads it, so that the plan costs no second read of the scanned
// files, and reads the few files that the scan did not read when the plan is made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "hrefwise/cli/scan_output.h"
#include "hrefwise/cli/terminal_progress.h"
#include "shared/fs/file_system.h"
#include "shared/text/document_buffer.h"

namespace hrefwise::cli {

// The SHA-256 of a document's file as it is on disk: a byte-swapped UTF-16 file is
// hashed in the file's own byte order again.
std::string FileSha256Hex(const shared::text::DocumentBuffer& document);

class PlanningObserver : public CliScanObserver {
 public:
  // `wanted` false: the plan is not needed and nothing is hashed.
  PlanningObserver(bool showProgress, std::size_t fileCount, bool wanted)
      : CliScanObserver(showProgress, static_cast<std::int32_t>(fileCount)), entries_(fileCount), wanted_(wanted) {}

  void DocumentRead(std::int32_t fileIndex, const shared::text::DocumentBuffer& document) override;

  // The plan of the scan over `files` (the scanned list, in order): the files that the
  // scan did not read are read now; one that cannot be read has size -1 and no digest.
  std::vector<PlanEntry> Plan(const std::vector<std::string>& files, shared::fs::FileSystem& fs);

 private:
  std::vector<PlanEntry> entries_;
  bool wanted_;
};

}  // namespace hrefwise::cli
