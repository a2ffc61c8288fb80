#include "hrefwise/cli/planning_observer.h"

#include "hrefwise/cli/sha256.h"
#include "hrefwise/scan/scan_options.h"

namespace hrefwise::cli {

std::vector<PlanEntry> PlanningObserver::Plan(const std::vector<std::string>& files,
                                              const scan::LinkTable& table,
                                              shared::fs::FileSystem& fs) {
  std::vector<PlanEntry> entries(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    PlanEntry& entry = entries[i];
    entry.path = files[i];
    const shared::hash::FileFingerprint& scanned =
        table.ScannedFingerprint(static_cast<std::int32_t>(i));
    if (scanned.Known()) {
      entry.size = scanned.size;
      entry.sha256 = HexOf(scanned.sha256);
      continue;
    }
    // Read as a stream: such a file (a large index, a picture) is never held whole.
    shared::hash::Sha256 digest;
    std::int64_t size = 0;
    const auto take = [&](std::string_view piece) {
      digest.Update(piece);
      size += static_cast<std::int64_t>(piece.size());
    };
    if (fs.ReadFileInPieces(entry.path, scan::kMaxScannedFileSize, take) ==
        shared::fs::ReadStatus::Ok) {
      entry.size = size;
      entry.sha256 = HexOf(digest.Finish());
    }
  }
  return entries;
}

}  // namespace hrefwise::cli
