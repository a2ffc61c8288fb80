/*
 * Stands between a caller and a wrapped file system. A counted operation first asks ShouldFail,
 * which numbers the call and checks it against the planned failures; only if it may go on does it
 * reach the wrapped one, and Record then notes the outcome either way. Plans, counts and the
 * record live in this object until Reset. Composite steps inherited from FileSystem, such as
 * WriteTemporaryFile, are built on these same methods, so their inner calls are counted and can
 * fail too.
 */
#include "shared/fs/fault_injecting_file_system.h"

namespace shared::fs {

// The number is compared with the running count of that operation, so calls made before this one
// count as well: after two Deletes, FailCall(Delete, 3) hits the next one.
void FaultInjectingFileSystem::FailCall(Operation operation, int n) {
  failingCalls_.insert({operation, n});
}

void FaultInjectingFileSystem::FailPath(Operation operation, const std::string& path) {
  failingPaths_.insert({operation, path});
}

// Only this object's state is cleared; what earlier calls did to the wrapped file system stays. A
// reference obtained from Calls() sees the emptied record.
void FaultInjectingFileSystem::Reset() {
  counts_.clear();
  failingCalls_.clear();
  failingPaths_.clear();
  writeLimit_.reset();
  injectedError_ = FileError::Refused;
  callsToLive_.reset();
  killed_ = false;
  calls_.clear();
}

std::vector<RecordedCall> FaultInjectingFileSystem::CallsOf(Operation operation) const {
  std::vector<RecordedCall> result;
  for (const RecordedCall& call : calls_) {
    if (call.operation == operation) {
      result.push_back(call);
    }
  }
  return result;
}

// To be asked exactly once per call, because asking is what counts it. Each operation has its own
// count, while the calls left to live are shared by them all.
bool FaultInjectingFileSystem::ShouldFail(Operation operation, const std::string& path) {
  const int n = ++counts_[operation];
  if (callsToLive_) {
    // After KillAfter(2) two calls take the number from 2 to 1 to 0 and go through; the third
    // finds 0 and fails, as does each one after it. Killed() therefore turns true with the first
    // call refused, not when the allowance runs out.
    if (*callsToLive_ <= 0) {
      killed_ = true;
      return true;
    }
    --*callsToLive_;
  }
  // Either plan is enough: the call's number within its operation, or its path, which must match
  // the planned string exactly.
  return failingCalls_.count({operation, n}) != 0 || failingPaths_.count({operation, path}) != 0;
}

// Hands the outcome back so that the bool operations can record and return in one statement.
bool FaultInjectingFileSystem::Record(Operation operation, const std::string& path,
                                      const std::string& otherPath, bool succeeded) {
  calls_.push_back({operation, path, otherPath, succeeded});
  return succeeded;
}

std::optional<std::vector<FolderEntry>> FaultInjectingFileSystem::ListFolder(
    const std::string& folder) {
  std::optional<std::vector<FolderEntry>> entries;
  if (!ShouldFail(Operation::ListFolder, folder)) {
    entries = wrapped_.ListFolder(folder);
  }
  Record(Operation::ListFolder, folder, {}, entries.has_value());
  return entries;
}

std::optional<FileInfo> FaultInjectingFileSystem::Examine(const std::string& path) {
  std::optional<FileInfo> info;
  if (!ShouldFail(Operation::Examine, path)) {
    info = wrapped_.Examine(path);
  }
  Record(Operation::Examine, path, {}, info.has_value());
  return info;
}

ReadStatus FaultInjectingFileSystem::ReadFile(const std::string& path, std::string& bytes,
                                              std::uint64_t maxSize) {
  ReadStatus status = ReadStatus::Failed;
  if (ShouldFail(Operation::ReadFile, path)) {
    // The buffer is emptied so that a caller cannot take bytes of an earlier read for this file's.
    bytes.clear();
  } else {
    status = wrapped_.ReadFile(path, bytes, maxSize);
  }
  Record(Operation::ReadFile, path, {}, status == ReadStatus::Ok);
  return status;
}

bool FaultInjectingFileSystem::WriteNewFile(const std::string& path, std::string_view bytes,
                                            std::uint32_t mode) {
  if (ShouldFail(Operation::WriteNewFile, path)) {
    return Record(Operation::WriteNewFile, path, {}, false);
  }
  // A write of exactly the limit still fits: with a limit of 4, "1234" passes and "12345" is cut.
  // The partial write and its removal go straight to the wrapped file system, so the record shows
  // a single failed WriteNewFile and no Delete.
  if (writeLimit_ && bytes.size() > *writeLimit_) {
    // The part that fitted reaches the disk, then the write fails and the file goes.
    if (wrapped_.WriteNewFile(path, bytes.substr(0, *writeLimit_), mode)) {
      wrapped_.Delete(path);
    }
    return Record(Operation::WriteNewFile, path, {}, false);
  }
  return Record(Operation::WriteNewFile, path, {}, wrapped_.WriteNewFile(path, bytes, mode));
}

bool FaultInjectingFileSystem::Rename(const std::string& from, const std::string& to) {
  // The short circuit keeps a planned failure from reaching the wrapped file system. Plans by path
  // look at the old name only.
  const bool ok = !ShouldFail(Operation::Rename, from) && wrapped_.Rename(from, to);
  return Record(Operation::Rename, from, to, ok);
}

bool FaultInjectingFileSystem::Delete(const std::string& path) {
  const bool ok = !ShouldFail(Operation::Delete, path) && wrapped_.Delete(path);
  return Record(Operation::Delete, path, {}, ok);
}

// Opening folders is neither counted nor recorded, so it uses up none of the calls given to
// KillAfter.
std::unique_ptr<OpenFolder> FaultInjectingFileSystem::OpenFolderAt(const std::string& path) {
  return wrapped_.OpenFolderAt(path);
}

std::unique_ptr<OpenFolder> FaultInjectingFileSystem::OpenSubfolder(OpenFolder& parent,
                                                                    const std::string& name,
                                                                    const std::string& path) {
  return wrapped_.OpenSubfolder(parent, name, path);
}

std::unique_ptr<OpenFolder> FaultInjectingFileSystem::OpenAncestor(OpenFolder& from,
                                                                   std::size_t levels,
                                                                   const std::string& path) {
  return wrapped_.OpenAncestor(from, levels, path);
}

// Shares the count and the plans of ListFolder: a ListFolder followed by a ListOpenFolder are
// calls 1 and 2 of the same operation.
std::optional<std::vector<FolderEntry>> FaultInjectingFileSystem::ListOpenFolder(
    OpenFolder& folder, const std::string& path) {
  std::optional<std::vector<FolderEntry>> entries;
  if (!ShouldFail(Operation::ListFolder, path)) {
    entries = wrapped_.ListOpenFolder(folder, path);
  }
  Record(Operation::ListFolder, path, {}, entries.has_value());
  return entries;
}

FileIdentity FaultInjectingFileSystem::IdentityOf(OpenFolder& folder) {
  return wrapped_.IdentityOf(folder);
}

FileError FaultInjectingFileSystem::LockForReplacement(const std::string& path,
                                                      std::unique_ptr<LockedFile>& file) {
  // Cleared before the plan is asked, so that an injected failure leaves no lock from an earlier
  // call in the caller's hands.
  file.reset();
  const FileError error = ShouldFail(Operation::LockForReplacement, path)
                              ? injectedError_
                              : wrapped_.LockForReplacement(path, file);
  Record(Operation::LockForReplacement, path, {}, error == FileError::None);
  return error;
}

FileError FaultInjectingFileSystem::WriteReplacement(const LockedFile& original,
                                                     const std::string& beside,
                                                     std::string_view bytes, std::string& name) {
  // Holds the planned reason from the start; both paths below overwrite it when the call is not to
  // fail.
  FileError error = injectedError_;
  if (!ShouldFail(Operation::WriteReplacement, beside)) {
    if (writeLimit_ && bytes.size() > *writeLimit_) {
      // The cut file's name stays in a local, so the caller's `name` is untouched when the disk is
      // full. The error is then NoSpace, whatever FailWith set.
      std::string partial;
      if (wrapped_.WriteReplacement(original, beside, bytes.substr(0, *writeLimit_), partial) ==
          FileError::None) {
        wrapped_.Delete(partial);
      }
      error = FileError::NoSpace;
    } else {
      error = wrapped_.WriteReplacement(original, beside, bytes, name);
    }
  }
  // On failure the caller's `name` may still hold an older value, so an empty string is recorded
  // instead.
  Record(Operation::WriteReplacement, beside, error == FileError::None ? name : std::string(),
         error == FileError::None);
  return error;
}

// The write limit is not consulted here; this step fails only by plan, by the kill or in the
// wrapped file system.
FileError FaultInjectingFileSystem::LinkTemporary(const LockedFile& original,
                                                  const std::string& path, std::string_view bytes,
                                                  std::string& name) {
  const FileError error = ShouldFail(Operation::LinkTemporary, path)
                              ? injectedError_
                              : wrapped_.LinkTemporary(original, path, bytes, name);
  Record(Operation::LinkTemporary, path, error == FileError::None ? name : std::string(),
         error == FileError::None);
  return error;
}

FileError FaultInjectingFileSystem::LinkNew(const LockedFile& original, const std::string& path,
                                            const std::string& target) {
  const FileError error = ShouldFail(Operation::LinkNew, path)
                              ? injectedError_
                              : wrapped_.LinkNew(original, path, target);
  Record(Operation::LinkNew, path, target, error == FileError::None);
  return error;
}

FileError FaultInjectingFileSystem::ExchangeNames(const std::string& first,
                                                  const std::string& second) {
  const FileError error = ShouldFail(Operation::ExchangeNames, first)
                              ? injectedError_
                              : wrapped_.ExchangeNames(first, second);
  Record(Operation::ExchangeNames, first, second, error == FileError::None);
  return error;
}

FileError FaultInjectingFileSystem::RenameOver(const std::string& from, const std::string& to) {
  const FileError error =
      ShouldFail(Operation::RenameOver, from) ? injectedError_ : wrapped_.RenameOver(from, to);
  Record(Operation::RenameOver, from, to, error == FileError::None);
  return error;
}

}  // namespace shared::fs
