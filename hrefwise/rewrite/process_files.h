// Processing: every listed file of a handled type is read whole, rewritten from its
// records and the link deletion options, and put back under its own name, optionally
// keeping the previous version as a backup (the full name with ".bak" appended).
//
// A document is never lost. Its new text is written completely to a temporary file in
// the same folder first; only then is the original renamed to its backup name (an old
// backup is replaced) and the temporary file renamed to the file's name, or, without
// backups, renamed over the file. A failed write removes the temporary file, leaves the
// original as it was and ends the run as fatal. The new file keeps the original's
// permission bits; a big-endian UTF-16 file is written back in its own byte order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hrefwise/rewrite/deletion_options.h"
#include "hrefwise/scan/link_table.h"
#include "shared/fs/file_system.h"
#include "shared/text/path_style.h"

namespace hrefwise::rewrite {

inline constexpr std::string_view kBackupSuffix = ".bak";

// True for the extensions that processing handles: htm, html, shtml, css and js, in any
// letter case.
bool IsHandledFile(std::string_view path, shared::text::PathStyle style);

// The name of the backup of `path`.
std::string BackupName(std::string_view path);

// What happened to one file of the list.
enum class FileOutcome {
  NotReached,   // the run ended before this file
  OtherType,    // not a handled type: left alone, as designed
  Unreadable,   // missing, not a file, or could not be read: passed over
  Empty,        // no bytes: passed over
  Refused,      // the observer refused it (for example, it changed since a plan): untouched
  NotReplaced,  // the original could not be moved aside or replaced: it stays as it was
  Rewritten,
};

// Reports of a run. The wizard's processing page and the command line implement it.
class ProcessingObserver {
 public:
  virtual ~ProcessingObserver() = default;
  // A file rewritten, or whose failed write ends the run (the processing log); a file
  // passed over gets no line.
  virtual void AddLogLine(const std::string& /*line*/) {}
  // After file `index` of `count`, whatever happened to it.
  virtual void SetProgress(std::int32_t /*index*/, std::int32_t /*count*/) {}
  // Asked with the file's bytes as read, before anything is changed; false leaves the
  // file untouched (FileOutcome::Refused).
  virtual bool AcceptFile(std::int32_t /*index*/, const std::string& /*path*/,
                          std::string_view /*bytes*/) {
    return true;
  }
  // Asked after each file; true ends the run at once (the page asks its question here).
  virtual bool StopRequested() { return false; }
};

struct ProcessingResult {
  // The sum of the record counts of the rewritten documents; -1 when the run was stopped.
  std::int32_t processed = 0;
  bool stopped = false;
  // A write failed: the run ended there, as fatal (kDiskWritingError).
  bool fatal = false;
  // Per file of the list, in its order.
  std::vector<FileOutcome> outcomes;
};

ProcessingResult ProcessFiles(shared::fs::FileSystem& files,
                              const std::vector<std::string>& fileList,
                              const scan::LinkTable& table, const DeletionOptions& options,
                              ProcessingObserver& observer,
                              shared::text::PathStyle style = shared::text::NativePathStyle());

}  // namespace hrefwise::rewrite
