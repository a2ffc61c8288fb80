#include "hrefwise/cli/planning_observer.h"

#include "hrefwise/cli/sha256.h"
#include "hrefwise/scan/scan_options.h"
#include "shared/work/ordered_work.h"

namespace hrefwise::cli {

std::vector<PlanEntry> PlanningObserver::Plan(const std::vector<std::string>& files,
                                              const scan::LinkTable& table,
                                              shared::fs::FileSystem& fs, unsigned jobs) {
  std::vector<PlanEntry> entries(files.size());
  // Each worker fills the entries of its own files; nothing is handed on in order.
  struct None {};
  shared::work::OrderedRunLimits limits;
  limits.workers = shared::work::WorkerCount(jobs);
  shared::work::RunOrdered<None>(
      files.size(), limits,
      [&](std::size_t i, None&, unsigned) {
        PlanEntry& entry = entries[i];
        entry.path = files[i];
        const shared::hash::FileFingerprint& scanned =
            table.ScannedFingerprint(static_cast<std::int32_t>(i));
        if (scanned.Known()) {
          entry.size = scanned.size;
          entry.sha256 = HexOf(scanned.sha256);
          return;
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
      },
      [](std::size_t, None&) { return true; }, [](std::size_t) { return true; });
  return entries;
}

}  // namespace hrefwise::cli
