#include "hrefwise/rewrite/process_files.h"

#include <memory>
#include <optional>
#include <unordered_set>
#include <utility>

#include "hrefwise/rewrite/byte_sink.h"
#include "hrefwise/rewrite/passed_over.h"
#include "hrefwise/rewrite/processing_status.h"
#include "hrefwise/rewrite/replace_file.h"
#include "hrefwise/rewrite/rewrite_document.h"
#include "shared/fs/temporary_files.h"
#include "shared/hash/file_fingerprint.h"
#include "shared/text/document_buffer.h"
#include "shared/text/split_path.h"

namespace hrefwise::rewrite {
namespace {

using shared::fs::FileError;
using shared::fs::FileSystem;
using shared::text::PathStyle;

constexpr std::string_view kHandledExtensions[] = {"htm", "html", "shtml", "css", "js"};

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!shared::text::SameCharNoCase(a[i], b[i])) {
      return false;
    }
  }
  return true;
}

FileOutcome OutcomeOf(ReplaceResult result) {
  switch (result) {
    case ReplaceResult::Replaced:
      return FileOutcome::Rewritten;
    case ReplaceResult::WriteFailed:
      return FileOutcome::WriteFailed;
    case ReplaceResult::OwnerNotKept:
      return FileOutcome::OwnerNotKept;
    case ReplaceResult::FolderRefused:
      return FileOutcome::FolderRefused;
    case ReplaceResult::BackupNameTooLong:
      return FileOutcome::BackupNameTooLong;
    case ReplaceResult::BackupNameIsAFolder:
      return FileOutcome::BackupNameIsAFolder;
    case ReplaceResult::Moved:
      return FileOutcome::InUse;
  }
  return FileOutcome::FolderRefused;
}

// One run's work on one file after another.
class Run {
 public:
  Run(FileSystem& files, const scan::LinkTable& table, const DeletionOptions& options,
      ProcessingObserver& observer, PathStyle style)
      : files_(files), table_(table), options_(options), observer_(observer), style_(style) {}

  // Handles file `index`; the records it rewrote are added to `processed`.
  FileOutcome Process(std::int32_t index, const std::string& path, std::int32_t& processed) {
    std::unique_ptr<shared::fs::LockedFile> locked;
    switch (files_.LockForReplacement(path, locked)) {
      case FileError::None:
        break;
      case FileError::InUse:
      case FileError::Moved:
        return FileOutcome::InUse;
      default:
        return FileOutcome::Unreadable;
    }
    // The lock is held from here until the last rename is done.
    std::string bytes;
    if (locked->Read(bytes, shared::text::kMaxDocumentSize) != shared::fs::ReadStatus::Ok) {
      return FileOutcome::Unreadable;
    }
    if (bytes.empty()) {
      return FileOutcome::Empty;
    }
    const shared::hash::FileFingerprint& expected = table_.ScannedFingerprint(index);
    if (!expected.Known() || expected.size != static_cast<std::int64_t>(bytes.size()) ||
        shared::hash::FingerprintOf(bytes) != expected) {
      return FileOutcome::Changed;
    }
    std::optional<shared::text::DocumentBuffer> document =
        shared::text::DocumentFromBytes(std::move(bytes));
    if (!document) {
      return FileOutcome::Unreadable;
    }
    // The file's own bytes, for a backup that must be a copy: a big-endian text was
    // swapped in place.
    std::string swappedBack;
    if (document->swapped) {
      swappedBack = document->bytes;
      shared::text::SwapByteOrder(swappedBack);
    }
    const std::string_view original = document->swapped ? swappedBack : document->bytes;
    // The log line names a file that is rewritten, or whose failed write ends the run.
    const std::string logLine = ProcessingLogLine(path, document->bytes.size(), document->isWide);

    std::string newBytes;
    newBytes.reserve(document->bytes.size() + document->bytes.size() / 8);
    StringSink sink(newBytes);
    const std::optional<std::int32_t> records =
        RewriteDocument(*document, sink, index, path, table_, options_, style_);
    if (!records) {
      observer_.AddLogLine(logLine);
      return FileOutcome::WriteFailed;
    }
    if (document->swapped) {
      shared::text::SwapByteOrder(newBytes);
    }
    RemoveLeftoversOnce(path);
    const std::string backup = BackupName(path);
    const FileOutcome outcome = OutcomeOf(ReplaceFile(files_, *locked, path, original, newBytes,
                                                      options_.makeBackups ? &backup : nullptr));
    if (outcome == FileOutcome::Rewritten || outcome == FileOutcome::WriteFailed) {
      observer_.AddLogLine(logLine);
    }
    if (outcome == FileOutcome::Rewritten) {
      processed += *records;
    }
    return outcome;
  }

 private:
  // Before the first write in a folder, the temporary files that ended processes left
  // there are removed.
  void RemoveLeftoversOnce(const std::string& path) {
    std::string folder = shared::fs::FolderOf(path);
    if (cleanedFolders_.insert(folder).second) {
      shared::fs::RemoveLeftoverTemporaryFiles(files_, folder);
    }
  }

  FileSystem& files_;
  const scan::LinkTable& table_;
  const DeletionOptions& options_;
  ProcessingObserver& observer_;
  PathStyle style_;
  std::unordered_set<std::string> cleanedFolders_;
};

}  // namespace

bool IsHandledFile(std::string_view path, PathStyle style) {
  const std::string ext = shared::text::SplitPath(path, style).ext;
  for (std::string_view handled : kHandledExtensions) {
    if (SameNoCase(ext, handled)) {
      return true;
    }
  }
  return false;
}

std::string BackupName(std::string_view path) {
  std::string name(path);
  name += kBackupSuffix;
  return name;
}

std::string_view PassedOverReason(FileOutcome outcome, RecordSource source) {
  switch (outcome) {
    case FileOutcome::Unreadable:
      return kReasonUnreadable;
    case FileOutcome::Empty:
      return kReasonEmpty;
    case FileOutcome::Changed:
      return source == RecordSource::Plan ? kReasonChangedSincePlan : kReasonChangedSinceScan;
    case FileOutcome::InUse:
      return kReasonInUse;
    case FileOutcome::BackupNameTooLong:
      return kReasonBackupNameTooLong;
    case FileOutcome::BackupNameIsAFolder:
      return kReasonBackupNameIsAFolder;
    case FileOutcome::FolderRefused:
      return kReasonFolderRefusesTemporary;
    case FileOutcome::OwnerNotKept:
      return kReasonOwnerNotKept;
    case FileOutcome::NotReached:
    case FileOutcome::OtherType:
    case FileOutcome::WriteFailed:
    case FileOutcome::Rewritten:
      break;
  }
  return {};
}

std::string PassedOverLogLine(std::string_view path, std::string_view reason) {
  std::string line = "\"";
  line += path;
  line += "\": ";
  line += reason;
  return line;
}

ProcessingResult ProcessFiles(FileSystem& files, const std::vector<std::string>& fileList,
                              const scan::LinkTable& table, const DeletionOptions& options,
                              ProcessingObserver& observer, PathStyle style, RecordSource source) {
  ProcessingResult result;
  result.outcomes.assign(fileList.size(), FileOutcome::NotReached);
  Run run(files, table, options, observer, style);
  const auto count = static_cast<std::int32_t>(fileList.size());
  for (std::int32_t i = 0; i < count; ++i) {
    const std::string& path = fileList[static_cast<std::size_t>(i)];
    FileOutcome& outcome = result.outcomes[static_cast<std::size_t>(i)];
    outcome = IsHandledFile(path, style) ? run.Process(i, path, result.processed)
                                         : FileOutcome::OtherType;
    if (outcome == FileOutcome::WriteFailed) {
      result.fatal = true;
      return result;
    }
    const std::string_view reason = PassedOverReason(outcome, source);
    if (!reason.empty()) {
      observer.FilePassedOver(i, path, reason);
      observer.AddLogLine(PassedOverLogLine(path, reason));
    }
    observer.SetProgress(i, count);
    if (observer.StopRequested()) {
      result.stopped = true;
      result.processed = -1;
      return result;
    }
  }
  return result;
}

}  // namespace hrefwise::rewrite
