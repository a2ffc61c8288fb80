// Pass two of the scan (FindBrokenLinks) and the whole scan as the Scan page runs it
// (RunScan): the table emptied, a list of too many files refused, pass one when asked,
// pass two, and the status line that ends it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "hrefwise/scan/file_kind.h"
#include "hrefwise/scan/scan_options.h"

namespace hrefwise::scan {

inline constexpr std::string_view kBrokenLinksHeader = ">> Searching for broken links...";
inline constexpr std::string_view kTooManyFilesMessage =
    "The number of files added for processing exceeds the maximum allowed!\n"
    "Please return and remove some files from the list and then try again.";
// The largest file list that is scanned.
inline constexpr std::size_t kMaxScanFiles = 65535;

inline constexpr std::string_view kStatusRunning = "Press ESC to stop";
inline constexpr std::string_view kStatusDoneStart = "Done (";
inline constexpr std::string_view kStatusDoneMiddle = " change(s) in ";
inline constexpr std::string_view kStatusDoneEnd = " file(s))";
inline constexpr std::string_view kStatusStopped = "Stopped";

enum class ScanStatus {
  Running = 0,  // "Press ESC to stop"
  Done = 1,     // "Done (<records> change(s) in <files> file(s))"
  Stopped = 2,  // "Stopped"
};

std::string ScanStatusText(ScanStatus status, std::int32_t recordCount, std::size_t fileCount);

// Loads every page, script and style sheet of the list and hands it to its scanner, on
// context.jobs workers; the records, log lines and reports reach the table and the
// observer in file order, as one thread gives them. Returns the number of records made,
// or -1 when Esc was reported: the records and lines of the files before the one the
// pass had come to stay, that file and those after it give none. Files that cannot be
// read are passed over without a log line.
std::int32_t FindBrokenLinks(const ScanContext& context);

enum class ScanOutcome {
  Done,          // both passes ran to the end
  Stopped,       // Esc in one of the passes; what was found so far stays
  TooManyFiles,  // the list holds more than kMaxScanFiles files: nothing was scanned
};

// What the caller does around each pass (the Scan page marks the wizard busy while a
// pass runs and shows the last reports when it ends). Called on the calling thread.
class ScanPassHooks {
 public:
  virtual ~ScanPassHooks() = default;
  // An Esc pressed before the scan must not stop it: the default takes it now. (The Scan
  // page takes it when it is shown, before it posts the start of the scan.)
  virtual void ScanStarting(ScanObserver& observer) { observer.PollEscape(); }
  virtual void PassStarting() {}
  // The pass has ended (stopped or not) and every worker has ended with it.
  virtual void PassEnded() {}
};

// The scan, as the Scan page and the command line run it: clears the table, ignores an
// Esc pressed before (ScanStarting), refuses a list of more than kMaxScanFiles files, runs pass one
// when the savedFrom option is on and then pass two.
ScanOutcome RunScan(const ScanContext& context, ScanPassHooks* hooks = nullptr);

}  // namespace hrefwise::scan
