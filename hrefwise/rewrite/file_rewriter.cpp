#include "hrefwise/rewrite/file_rewriter.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "hrefwise/rewrite/byte_sink.h"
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

FileOutcome OutcomeOf(ReplaceResult result) {
  switch (result) {
    case ReplaceResult::Replaced:
      return FileOutcome::Rewritten;
    case ReplaceResult::WriteFailed:
      return FileOutcome::WriteFailed;
    case ReplaceResult::OwnerNotKept:
      return FileOutcome::OwnerNotKept;
    case ReplaceResult::NotWritable:
      return FileOutcome::NotWritable;
    case ReplaceResult::FolderRefused:
      return FileOutcome::FolderRefused;
    case ReplaceResult::BackupNameTooLong:
      return FileOutcome::BackupNameTooLong;
    case ReplaceResult::BackupNameIsAFolder:
      return FileOutcome::BackupNameIsAFolder;
    case ReplaceResult::BackupNameIsAnothers:
      return FileOutcome::BackupNameIsAnothers;
    case ReplaceResult::Moved:
      return FileOutcome::InUse;
    case ReplaceResult::HeldOpen:
      return FileOutcome::HeldOpen;
  }
  return FileOutcome::FolderRefused;
}

}  // namespace

bool FileRewriter::InFolderOfLink(const std::string& link, const std::string& target) {
  const std::vector<shared::fs::FileIdentity> holding = files_.FoldersHolding(target);
  const std::optional<shared::fs::FileInfo> folder =
      files_.Examine(shared::text::SplitPath(link, style_).dir);
  return !holding.empty() && folder && folder->identity.Known() &&
         folder->identity == holding.front();
}

void FileRewriter::Rewrite(std::int32_t index, const std::string& path, FileResult& result) {
  result.logLine.clear();
  result.records = 0;
  std::unique_ptr<shared::fs::LockedFile> locked;
  switch (files_.LockForReplacement(path, locked)) {
    case FileError::None:
      break;
    case FileError::InUse:
    case FileError::Moved:
      result.outcome = FileOutcome::InUse;
      return;
    case FileError::NotWritable:
      result.outcome = FileOutcome::NotWritable;
      return;
    case FileError::HeldOpen:
      result.outcome = FileOutcome::HeldOpen;
      return;
    default:
      result.outcome = FileOutcome::Unreadable;
      return;
  }
  // A name that is a link is written where it leads, which must be a place of the list.
  if (locked->Name() != path && !places_.Holds(locked->Name(), locked->Identity())) {
    result.outcome = FileOutcome::LeadsOutside;
    return;
  }
  // And only where the link stands in the folder of the file it leads to: the page's
  // relative links were read from the link's folder, and repairs made for that folder
  // would break the page's working links where it really lies.
  if (locked->Name() != path && !InFolderOfLink(path, locked->Name())) {
    result.outcome = FileOutcome::LinksElsewhere;
    return;
  }
  // The lock is held from here until the last rename is done.
  std::string bytes;
  if (locked->Read(bytes, shared::text::kMaxDocumentSize) != shared::fs::ReadStatus::Ok) {
    result.outcome = FileOutcome::Unreadable;
    return;
  }
  if (bytes.empty()) {
    result.outcome = FileOutcome::Empty;
    return;
  }
  const shared::hash::FileFingerprint& expected = table_.ScannedFingerprint(index);
  if (!expected.Known() || expected.size != static_cast<std::int64_t>(bytes.size()) ||
      shared::hash::FingerprintOf(bytes) != expected) {
    result.outcome = FileOutcome::Changed;
    return;
  }
  std::optional<shared::text::DocumentBuffer> document =
      shared::text::DocumentFromBytes(std::move(bytes));
  if (!document) {
    result.outcome = FileOutcome::Unreadable;
    return;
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
  std::string logLine = ProcessingLogLine(path, document->bytes.size(), document->isWide);

  std::string newBytes;
  newBytes.reserve(document->bytes.size() + document->bytes.size() / 8);
  StringSink sink(newBytes);
  const std::optional<std::int32_t> records =
      RewriteDocument(*document, sink, index, path, table_, options_, style_);
  if (!records) {
    result.logLine = std::move(logLine);
    result.outcome = FileOutcome::WriteFailed;
    return;
  }
  if (document->swapped) {
    shared::text::SwapByteOrder(newBytes);
  }
  if (newBytes == original) {
    // Rewriting it would only replace its backup, which may hold the original of an
    // earlier run, by a copy of the text it holds now.
    result.logLine = std::move(logLine);
    result.records = *records;
    result.outcome = FileOutcome::Unchanged;
    return;
  }
  // A page listed through a symbolic link is replaced under the name of the file itself.
  RemoveLeftoversOnce(locked->Name());
  result.outcome =
      OutcomeOf(ReplaceFile(files_, *locked, original, newBytes, options_.makeBackups));
  if (result.outcome == FileOutcome::Rewritten || result.outcome == FileOutcome::WriteFailed) {
    result.logLine = std::move(logLine);
  }
  if (result.outcome == FileOutcome::Rewritten) {
    result.records = *records;
  }
}

void FileRewriter::RemoveLeftoversOnce(const std::string& path) {
  std::string folder = shared::fs::FolderOf(path);
  {
    std::lock_guard<std::mutex> lock(cleanedMutex_);
    if (!cleanedFolders_.insert(folder).second) {
      return;
    }
  }
  // Outside the lock: another worker writing in the folder meanwhile is harmless, as only
  // the names of ended processes are removed.
  shared::fs::RemoveLeftoverTemporaryFiles(files_, folder);
}

}  // namespace hrefwise::rewrite
