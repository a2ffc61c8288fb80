// Processing: every listed file of a handled type is read whole, rewritten from its
// records and the link deletion options, and put back under its own name, optionally
// keeping the previous version as a backup (the full name with ".bak" appended).
//
// A document is never lost, and it is rewritten only from the bytes its records were
// found in. Each file is opened and locked (a file locked by another run is passed
// over), read through the lock and compared with the size and SHA-256 that the scan (or
// the plan) noted for it; a file that changed is passed over untouched. The replacement
// (replace_file.h) keeps the name at every instant and the original's owner, group and
// permission bits. Only a failed write of content (a full disk, a device error) ends the
// run, as fatal; every other failure passes that one file over. Every file of a handled
// type that is not rewritten gets a log line naming it with the reason (passed_over.h).
// A listed name that is a symbolic link is written through, to the file it leads to, only
// where the list's places hold that file (setup::PlaceCheck); a link to any other file is
// passed over, as the user never chose to change it.
// A big-endian UTF-16 file is written back in its own byte order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hrefwise/rewrite/deletion_options.h"
#include "hrefwise/scan/link_table.h"
#include "hrefwise/setup/listed_places.h"
#include "shared/fs/file_system.h"
#include "shared/text/path_style.h"
#include "shared/work/ordered_work.h"

namespace hrefwise::rewrite {

inline constexpr std::string_view kBackupSuffix = ".bak";

// True for the extensions that processing handles: htm, html, shtml, css and js, in any
// letter case.
bool IsHandledFile(std::string_view path, shared::text::PathStyle style);

// The name of the backup of `path`.
std::string BackupName(std::string_view path);

// What happened to one file of the list. Every outcome from Unreadable to LinksElsewhere
// leaves the file untouched and has its reason (PassedOverReason).
enum class FileOutcome {
  NotReached,            // the run ended before this file
  OtherType,             // not a handled type: left alone, as designed
  Unreadable,            // missing, not a file, or could not be read
  Empty,                 // no bytes
  Changed,               // not the bytes that the scan (or the plan) saw
  InUse,                 // locked by another run, or its name moved meanwhile
  HeldOpen,              // another program holds it open without letting it be replaced
  BackupNameTooLong,     // its backup name is longer than the file system takes
  BackupNameIsAFolder,   // a folder, or a link to one, holds its backup name
  BackupNameIsAnothers,  // its backup name leads to another file's backup (letter case)
  FolderRefused,         // its folder refused a temporary file, a link or a rename
  OwnerNotKept,          // the new file could not be given the original's owner
  NotWritable,           // this process may not write it (a read-only or another's file)
  LeadsOutside,          // a symbolic link to a file that the listed places do not hold
  LinksElsewhere,        // a symbolic link to a file in another folder than the link's
  WriteFailed,           // writing its new text failed: the run ended there, as fatal
  // Processed, and its new text is the very bytes it holds: nothing is written, so that
  // a backup of an earlier run (the user's original) stays as it is.
  Unchanged,
  Rewritten,
};

// True for a file that the run processed, whether its text changed or not.
constexpr bool Processed(FileOutcome outcome) {
  return outcome == FileOutcome::Rewritten || outcome == FileOutcome::Unchanged;
}

// Where the fingerprints that a file must still have come from: the reason of a changed
// file names it.
enum class RecordSource { Scan, Plan };

// The reason text of a passed-over file; empty for the other outcomes.
std::string_view PassedOverReason(FileOutcome outcome, RecordSource source = RecordSource::Scan);

// Reports of a run. The wizard's processing page and the command line implement it.
// Every call comes on the thread that called ProcessFiles, in file order.
class ProcessingObserver {
 public:
  virtual ~ProcessingObserver() = default;
  // The processing log: a file rewritten, a file passed over (with its reason), or the
  // file whose failed write ends the run.
  virtual void AddLogLine(const std::string& /*line*/) {}
  // A file of a handled type passed over, untouched, for `reason` (just before its log
  // line).
  virtual void FilePassedOver(std::int32_t /*index*/, const std::string& /*path*/,
                              std::string_view /*reason*/) {}
  // After file `index` of `count`, whatever happened to it.
  virtual void SetProgress(std::int32_t /*index*/, std::int32_t /*count*/) {}
  // Asked after each file and while the run waits for one: whether a stop was asked for
  // (Esc, Ctrl-C). When true, ConfirmStop decides, while no new file is started (the page
  // asks its question there); a stop lets the files being written end and starts no
  // other.
  virtual bool StopRequested() { return false; }
  virtual bool ConfirmStop() { return true; }
  // Called every 25 ms or so while the run waits for the file it reports next (the page
  // answers its window here).
  virtual void Waiting() {}
  // How far beyond the files reported so far the workers may begin a stretch of files
  // (processing_schedule.h), in files; 0 for no limit. Workers rewrite files far faster
  // than a window can show them, and a stop lets the files begun end: without a limit a
  // run the user stops at a third of its log may have rewritten every file already.
  virtual std::size_t ReportLead() const { return 0; }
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

// Rewrites the files of `fileList` from the records of `table`; each file must still
// hold the bytes whose fingerprint the table notes for it (scan::RecordScannedFile), which
// came from the scan or, with `source` Plan, from a plan.
//
// With `jobs` other than 1 (0: one per hardware thread) files are rewritten by workers
// side by side (processing_schedule.h); the reports come in file order all the same, and
// every byte written is the one a single job writes. A stop (or a fatal error) lets the
// files being written end and starts no other, so the files rewritten are exactly those
// the log names, which with several workers need not be the first ones of the list; with
// the observer's ReportLead, none lies more than that lead and a stretch beyond the
// files reported when the stop came.
// `files` must allow calls from several threads at once when jobs is not 1.
//
// With `caller` OnlyWaits the calling thread rewrites no file itself, also where one
// worker does them all (one job, or a list of one folder's few files), which then go in
// the one-job order, each started after the last was reported: the calling thread only
// reports, and while it waits for a file it calls the observer's Waiting every 25 ms.
//
// `places` are the ones the list was built from (setup::FileList::Places); a link that
// leads to a file outside them is passed over.
ProcessingResult ProcessFiles(shared::fs::FileSystem& files,
                              const std::vector<std::string>& fileList,
                              const setup::ListedPlaces& places, const scan::LinkTable& table,
                              const DeletionOptions& options, ProcessingObserver& observer,
                              shared::text::PathStyle style = shared::text::NativePathStyle(),
                              RecordSource source = RecordSource::Scan, unsigned jobs = 1,
                              shared::work::CallerRole caller = shared::work::CallerRole::MayWork);

}  // namespace hrefwise::rewrite
