#include "hrefwise/rewrite/process_files.h"

#include <optional>
#include <utility>

#include "hrefwise/rewrite/byte_sink.h"
#include "hrefwise/rewrite/processing_status.h"
#include "hrefwise/rewrite/rewrite_document.h"
#include "shared/text/document_buffer.h"
#include "shared/text/split_path.h"

namespace hrefwise::rewrite {
namespace {

using shared::fs::EntryKind;
using shared::fs::FileSystem;
using shared::text::PathStyle;

constexpr std::string_view kHandledExtensions[] = {"htm", "html", "shtml", "css", "js"};
constexpr std::string_view kTempPrefix = ".hrefwise-";
constexpr std::string_view kTempSuffix = ".tmp";
// Temporary names tried in one folder before the write is given up as failed.
constexpr int kTempNameTries = 1000;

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

// The candidates for the temporary file that takes the new text of `path`, in its folder.
std::string TemporaryName(const std::string& path, PathStyle style, int n) {
  const std::string_view separators = style == PathStyle::Windows ? "\\/" : "/";
  const std::size_t last = path.find_last_of(separators);
  std::string name = last == std::string::npos ? std::string() : path.substr(0, last + 1);
  name += kTempPrefix;
  name += std::to_string(n);
  name += kTempSuffix;
  return name;
}

// Writes `bytes` completely to a new temporary file beside `path` and returns its name;
// std::nullopt when the write failed (nothing is then left behind). A name already taken
// is passed by: creating a file never replaces one.
std::optional<std::string> WriteTemporary(FileSystem& files, const std::string& path,
                                          std::string_view bytes, std::uint32_t mode,
                                          PathStyle style) {
  for (int n = 0; n < kTempNameTries; ++n) {
    std::string candidate = TemporaryName(path, style, n);
    if (files.WriteNewFile(candidate, bytes, mode)) {
      return candidate;
    }
    if (!files.Examine(candidate).has_value()) {
      return std::nullopt;  // the name was free: the write itself failed
    }
  }
  return std::nullopt;
}

// Removes a temporary file that a failed step left.
void DiscardTemporary(FileSystem& files, const std::string& temporary) {
  if (files.Examine(temporary).has_value()) {
    files.Delete(temporary);
  }
}

enum class WriteResult { Replaced, NotReplaced, WriteFailed };

// Puts `newBytes` in the place of the file at `path`, keeping its old content under
// `backup` when that is given. The old content stays at `path` until the new one is
// completely written.
WriteResult ReplaceFile(FileSystem& files, const std::string& path, std::string_view newBytes,
                        std::uint32_t mode, const std::string* backup, PathStyle style) {
  const std::optional<std::string> temporary = WriteTemporary(files, path, newBytes, mode, style);
  if (!temporary) {
    return WriteResult::WriteFailed;
  }
  if (backup != nullptr) {
    if (!files.Rename(path, *backup)) {
      DiscardTemporary(files, *temporary);
      return WriteResult::NotReplaced;
    }
    if (!files.Rename(*temporary, path)) {
      // Put the original back under its name; should that fail too, it is kept whole
      // under the backup name.
      files.Rename(*backup, path);
      DiscardTemporary(files, *temporary);
      return WriteResult::NotReplaced;
    }
    return WriteResult::Replaced;
  }
  if (!files.Rename(*temporary, path)) {
    DiscardTemporary(files, *temporary);
    return WriteResult::NotReplaced;
  }
  return WriteResult::Replaced;
}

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

ProcessingResult ProcessFiles(FileSystem& files, const std::vector<std::string>& fileList,
                              const scan::LinkTable& table, const DeletionOptions& options,
                              ProcessingObserver& observer, PathStyle style) {
  ProcessingResult result;
  result.outcomes.assign(fileList.size(), FileOutcome::NotReached);
  const auto count = static_cast<std::int32_t>(fileList.size());
  for (std::int32_t i = 0; i < count; ++i) {
    const std::string& path = fileList[static_cast<std::size_t>(i)];
    FileOutcome& outcome = result.outcomes[static_cast<std::size_t>(i)];
    outcome = [&]() {
      if (!IsHandledFile(path, style)) {
        return FileOutcome::OtherType;
      }
      std::string bytes;
      shared::fs::FileInfo info;
      if (files.ReadFileAndInfo(path, bytes, shared::text::kMaxDocumentSize, info) !=
          shared::fs::ReadStatus::Ok) {
        return FileOutcome::Unreadable;
      }
      if (bytes.empty()) {
        return FileOutcome::Empty;
      }
      if (!observer.AcceptFile(i, path, bytes)) {
        return FileOutcome::Refused;
      }
      const std::string backup = BackupName(path);
      if (options.makeBackups) {
        // A backup name taken by something that is not a file cannot be replaced.
        const std::optional<shared::fs::FileInfo> taken = files.Examine(backup);
        if (taken && taken->kind != EntryKind::File) {
          return FileOutcome::NotReplaced;
        }
      }
      std::optional<shared::text::DocumentBuffer> document =
          shared::text::DocumentFromBytes(std::move(bytes));
      if (!document) {
        return FileOutcome::Unreadable;
      }
      // The log line names a file that is rewritten, or whose failed write ends the run;
      // a file that could not be moved aside or replaced is passed over without one.
      const std::string logLine = ProcessingLogLine(path, document->bytes.size(), document->isWide);

      std::string newBytes;
      newBytes.reserve(document->bytes.size() + document->bytes.size() / 8);
      StringSink sink(newBytes);
      const std::optional<std::int32_t> records =
          RewriteDocument(*document, sink, i, path, table, options, style);
      if (!records) {
        observer.AddLogLine(logLine);
        result.fatal = true;
        return FileOutcome::NotReplaced;
      }
      if (document->swapped) {
        shared::text::SwapByteOrder(newBytes);
      }
      switch (ReplaceFile(files, path, newBytes, info.mode, options.makeBackups ? &backup : nullptr,
                          style)) {
        case WriteResult::WriteFailed:
          observer.AddLogLine(logLine);
          result.fatal = true;
          return FileOutcome::NotReplaced;
        case WriteResult::NotReplaced:
          return FileOutcome::NotReplaced;
        case WriteResult::Replaced:
          observer.AddLogLine(logLine);
          break;
      }
      result.processed += *records;
      return FileOutcome::Rewritten;
    }();
    if (result.fatal) {
      return result;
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
