// Pass two's work on one file, done apart from the run's table and observer so that a
// worker can do it while other files are worked on: the file is loaded and scanned into
// a table of its own, and what the scanners report is kept (ScannedFile). Handing a
// ScannedFile on (MergeScannedFile) appends its records to the run's table and gives the
// run's observer what the scanners reported, in the order and with the record counts
// that scanning straight into the run's table gives.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hrefwise/scan/classify_cache.h"
#include "hrefwise/scan/link_table.h"
#include "hrefwise/scan/pass_runner.h"
#include "hrefwise/scan/scan_options.h"
#include "shared/hash/file_fingerprint.h"
#include "shared/text/document_buffer.h"

namespace hrefwise::scan {

struct ScannedFile {
  // The file as read; empty when it is not scanned (its kind, or it could not be read).
  std::optional<shared::text::DocumentBuffer> document;
  shared::hash::FileFingerprint fingerprint;
  LinkTable records{LinkTable::TextSharing::Plain};  // what its scanner made, from 0
  // A log line, or a URL value taken (its value kept here, its firstRecord counted in
  // `records`), in the order the scanner reported them.
  struct Report {
    bool isUrl = false;
    std::string text;
    TakenUrl url;
  };
  std::vector<Report> reports;
  std::int32_t count = 0;  // the scanner's running count; negative when it was stopped
  // The bytes of the last document, which the next file of this slot is read into: the
  // merge frees documents on its own thread, and buffers given back to the workers'
  // allocators that way were kept by them, some 20 MB for fifteen workers.
  std::string room;

  // Empties it for the next file, keeping the room of its lists and document.
  void Clear();
  // Lets the document go, its bytes kept as `room` unless they are large.
  void ReleaseDocument();
};

// Loads and scans file `fileIndex` of `run` into `out`. With `inlineRun` the scanners'
// step reports and Esc polls go to the run's observer (the calling thread scans); else
// the steps go to `board` and an Esc poll answers whether the pass is stopping.
void ScanListedFile(const ScanContext& run, std::int32_t fileIndex, ClassifyCache& scratch,
                    bool inlineRun, PassBoard& board, ScannedFile& out);

// Appends the records of `file` (file `fileIndex`) to the run's table and reports to the
// run's observer. Returns the records made, or -1 when its scanner was stopped (then
// nothing of it is handed on).
std::int32_t MergeScannedFile(const ScanContext& run, std::int32_t fileIndex, ScannedFile& file);

}  // namespace hrefwise::scan
