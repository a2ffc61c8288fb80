/*
 * Runs the scan's passes over one context and words the status line. RunScan empties the link
 * table first, then the optional saved-from pass adds its entries before the broken-link pass
 * merges records into the same table. A stopped pass ends the scan but leaves what was already
 * merged.
 */
#include "hrefwise/scan/scan_driver.h"

#include <memory>
#include <vector>

#include "hrefwise/scan/pass_runner.h"
#include "hrefwise/scan/saved_from.h"
#include "hrefwise/scan/scanned_file.h"

namespace hrefwise::scan {

std::string ScanStatusText(ScanStatus status, std::int32_t recordCount, std::size_t fileCount) {
  switch (status) {
    case ScanStatus::Running:
      return std::string(kStatusRunning);
    case ScanStatus::Done:
      return std::string(kStatusDoneStart) + std::to_string(recordCount) +
             std::string(kStatusDoneMiddle) + std::to_string(fileCount) +
             std::string(kStatusDoneEnd);
    case ScanStatus::Stopped:
      return std::string(kStatusStopped);
  }
  return {};
}

std::int32_t FindBrokenLinks(const ScanContext& context) {
  context.observer.AddLogLine(std::string(kBrokenLinksHeader));
  // One scratch area per worker: the answers it keeps are those of the page it scans.
  std::vector<std::unique_ptr<ClassifyCache>> scratch(PassLimits(context).workers);
  std::int32_t total = 0;
  const bool done = RunPass<ScannedFile>(
      context,
      [&](std::int32_t fileIndex, ScannedFile& out, unsigned worker, PassBoard& board,
          bool inlineRun) {
        // Made on a worker's first file, in the slot of its own number, so a worker given no file
        // allocates nothing.
        if (!scratch[worker]) {
          scratch[worker] = std::make_unique<ClassifyCache>();
        }
        ScanListedFile(context, fileIndex, *scratch[worker], inlineRun, board, out);
      },
      [&](std::int32_t fileIndex, ScannedFile& file) {
        const std::int32_t made = MergeScannedFile(context, fileIndex, file);
        // A negative count ends the pass, and -1 is then returned in place of the total so far.
        if (made < 0) {
          return false;
        }
        total += made;
        return true;
      });
  return done ? total : -1;
}

ScanOutcome RunScan(const ScanContext& context, ScanPassHooks* hooks) {
  ClearLinkTable(context.table);
  ScanPassHooks none;
  ScanPassHooks& around = hooks != nullptr ? *hooks : none;
  around.ScanStarting(context.observer);
  // The table is already empty here, so a refused list leaves no old records; 65535 files pass,
  // 65536 don't.
  if (context.files.Count() > kMaxScanFiles) {
    return ScanOutcome::TooManyFiles;
  }
  if (context.options.savedFrom) {
    around.PassStarting();
    const int result = FindSavedFromUrls(context);
    // Called before the result is tested, so that a stopped pass is also closed.
    around.PassEnded();
    if (result != kPassDone) {
      return ScanOutcome::Stopped;
    }
  }
  around.PassStarting();
  const std::int32_t records = FindBrokenLinks(context);
  around.PassEnded();
  // Zero records still means Done.
  return records < 0 ? ScanOutcome::Stopped : ScanOutcome::Done;
}

}  // namespace hrefwise::scan
