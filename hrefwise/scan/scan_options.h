// What a scan is told (its options) and what it reports (log lines, progress, the Esc
// poll), and the things it works on. The Scan page and hrefwise-cli each implement the
// observer; the engine never reads a control.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "hrefwise/scan/classify_cache.h"
#include "hrefwise/scan/link_table.h"
#include "hrefwise/setup/file_list.h"
#include "shared/fs/file_system.h"
#include "shared/text/document_buffer.h"
#include "shared/text/path_style.h"
#include "shared/work/ordered_work.h"

namespace hrefwise::scan {

class DocumentIndex;

// The nine search options, with the defaults of a first run.
struct ScanOptions {
  bool tagsInScripts = false;    // 1028: tags written inside scripts count as tags
  bool scriptUrls = true;        // 1029: strings with a scheme inside scripts are URLs
  bool savedFrom = true;         // 1030: read the "saved from url" comments first
  bool relativePaths = true;     // 1031: relative paths instead of absolute ones
  bool findReplacements = true;  // 1032: same-name search for unrecognised web URLs
  bool decode = true;            // 1033: decode character references and % escapes
  bool addHttp = true;           // 1076: propose "http://" before "www." addresses
  bool addMailto = true;         // 1077: propose "mailto:" before e-mail addresses
  // 1080: also find the links of the modern kinds (srcset, media and form attributes,
  // style attributes, refresh meta tags, @import strings)
  bool modernLinks = false;
};

// One URL value as the scan takes it, before any decoding.
struct TakenUrl {
  std::int32_t fileIndex = 0;
  std::int32_t tagPos = 0;       // as in LinkRecord
  std::uint32_t valuePos = 0;    // byte offset of the value, at its opening quote if any
  std::int32_t valueLength = 0;  // characters the value occupies, quotes included
  std::int32_t quoteWidth = 0;   // characters opening the value
  std::string_view value;        // the characters between the quotes, control characters dropped
  std::int32_t firstRecord = 0;  // the table's record count before the value was classified
};

// Every call comes on the thread that runs the scan (the Scan page's, the command's),
// never on a worker: workers keep what they find and the scan hands it on in file order.
class ScanObserver {
 public:
  virtual ~ScanObserver() = default;
  virtual void AddLogLine(const std::string& line) = 0;
  // The overall bar: file `index` (0-based) of `count` is done.
  virtual void SetFileProgress(std::int32_t index, std::int32_t count) = 0;
  // The per-file bar: step `step` of `steps`.
  virtual void SetStepProgress(std::int32_t step, std::int32_t steps) = 0;
  // True once for each press of Esc (or what stands for it) since the last poll.
  virtual bool PollEscape() = 0;
  // A listed file was read for the broken-link pass (its bytes as the scan sees them).
  virtual void DocumentRead(std::int32_t /*fileIndex*/,
                            const shared::text::DocumentBuffer& /*document*/) {}
  // A URL value was taken from `document` for classification; the records that its
  // classification makes are those from `url.firstRecord` up to the first record of the
  // next value taken (or the end of the table).
  virtual void UrlTaken(const shared::text::DocumentBuffer& /*document*/, const TakenUrl& /*url*/) {
  }
  // Whether UrlTaken is of use: the values that workers take are kept to be handed on
  // only for an observer that says so.
  virtual bool WantsTakenUrls() const { return false; }
  // The scanner of file `fileIndex` has finished with `document` (also when it was
  // stopped); the document is freed after this call.
  virtual void DocumentScanned(std::int32_t /*fileIndex*/,
                               const shared::text::DocumentBuffer& /*document*/) {}
};

// Work on each document of the broken-link pass that needs no result of another file and
// reports nothing: it runs on the worker that loaded the file, for several files at once
// on several cores, before the file's results are handed on. What it works out it keeps
// per file, for the observer to take up in file order.
// Several files are studied at once, each on one worker from Study to Studied.
class DocumentStudy {
 public:
  virtual ~DocumentStudy() = default;
  // Before the file's scanners run; `index` is the one they will search the document by
  // (index.document()), valid until Studied.
  virtual void Study(std::int32_t fileIndex, const DocumentIndex& index) = 0;
  // Each URL value the file's scanners take, as UrlTaken reports it, with
  // `url.firstRecord` counted in the file's own records.
  virtual void StudyUrl(const shared::text::DocumentBuffer& /*document*/, const TakenUrl& /*url*/) {
  }
  // The file's scanners have ended (stopped or not) and its proposals are settled:
  // `records` are the file's own, numbered from 0.
  virtual void Studied(std::int32_t /*fileIndex*/, const shared::text::DocumentBuffer& /*document*/,
                       const LinkTable& /*records*/) {}
};

// Everything one scan works on; the references must outlive the scan. The scanners are
// given a context of their own per worker (RunScan makes them): the worker's own table
// and observer, its scratch, and the run's saved-from index, which the workers only read.
struct ScanContext {
  const setup::FileList& files;
  LinkTable& table;
  const ScanOptions& options;
  ScanObserver& observer;
  shared::fs::FileSystem& fileSystem;
  shared::text::PathStyle style = shared::text::NativePathStyle();
  // The scratch area of URL classification (see ClassifyCache) of the one thread that
  // uses this context; the scanners need one. A scan gives each worker its own.
  ClassifyCache* scratch = nullptr;
  // The saved-from addresses that classification consults: `table`'s own when null.
  const SavedFromIndex* savedFrom = nullptr;
  // Whether each file read is noted in the table with its size and SHA-256
  // (RecordScannedFile), which processing needs; a scan that only reports may skip it.
  bool recordFingerprints = true;
  // Whether each file's records are put into `table`, as the results page and processing
  // need; a study that takes every file's records on its worker (DocumentStudy::Studied)
  // may do without them, and the run then neither copies nor keeps them.
  bool keepRecords = true;
  // The workers the passes run on: 1 does everything on the calling thread, 0 one per
  // hardware thread. The results are the same for every count.
  unsigned jobs = 1;
  // OnlyWaits: the calling thread scans no file itself, also with one job or one file;
  // it takes the results and, while it waits for a file, polls Esc every 25 ms, so that
  // a window's thread answers even behind one huge page. The results are the same.
  shared::work::CallerRole caller = shared::work::CallerRole::MayWork;
  // Asked to study each document read in the broken-link pass; none when null.
  DocumentStudy* study = nullptr;
};

// Files larger than this are not read (offsets are 32-bit).
inline constexpr std::uint64_t kMaxScannedFileSize = shared::text::kMaxDocumentSize;

}  // namespace hrefwise::scan
