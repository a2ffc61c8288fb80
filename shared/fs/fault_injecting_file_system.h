// A FileSystem for tests that passes every call on to another one, records it, and fails
// the calls it was told to fail.
//
// A failed call changes nothing and reports failure as the wrapped one would (nullopt,
// ReadStatus::Failed, false). A write cut short after N bytes stands for a full disk:
// the first N bytes really reach the wrapped file system and the file is then removed,
// so the wrapped one ends as the contract requires (nothing left at the path).
//
// KillAfter stands for the process being killed: from then on every call does nothing and
// fails, so that a test can look at what the disk holds between any two steps.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "shared/fs/file_system.h"

namespace shared::fs {

enum class Operation {
  ListFolder,
  Examine,
  ReadFile,
  WriteNewFile,
  Rename,
  Delete,
  LockForReplacement,
  WriteReplacement,
  LinkTemporary,
  LinkNew,
  ExchangeNames,
  RenameOver,
};

struct RecordedCall {
  Operation operation;
  std::string path;
  // The target of a Rename, RenameOver or LinkNew, the temporary name that
  // WriteReplacement or LinkTemporary made, else empty.
  std::string otherPath;
  bool succeeded = false;
};

class FaultInjectingFileSystem final : public FileSystem {
 public:
  explicit FaultInjectingFileSystem(FileSystem& wrapped) : wrapped_(wrapped) {}

  // Makes the `n`th call (counting from 1 since construction or Reset) of `operation`
  // fail. May be given several times.
  void FailCall(Operation operation, int n);
  // Makes every call of `operation` whose (first) path is `path` fail.
  void FailPath(Operation operation, const std::string& path);
  // Makes every following WriteNewFile and WriteReplacement stop after `bytes` bytes, as
  // on a full disk (WriteReplacement then reports NoSpace).
  void FailWritesAfter(std::uint64_t bytes) { writeLimit_ = bytes; }
  // The reason that the failed steps of a replacement give (Refused unless told).
  void FailWith(FileError error) { injectedError_ = error; }
  // After `calls` more calls of any kind, every call does nothing and fails.
  void KillAfter(int calls) { callsToLive_ = calls; }
  // Whether a call came after the kill (and so did nothing).
  bool Killed() const { return killed_; }
  // Forgets the planned failures, the counts and the record.
  void Reset();

  const std::vector<RecordedCall>& Calls() const { return calls_; }
  // The calls of one operation, in order.
  std::vector<RecordedCall> CallsOf(Operation operation) const;

  std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder) override;
  std::optional<FileInfo> Examine(const std::string& path) override;
  std::optional<std::string> SpellingOf(const std::string& path) override {
    return wrapped_.SpellingOf(path);
  }
  ReadStatus ReadFile(const std::string& path, std::string& bytes, std::uint64_t maxSize) override;
  bool WriteNewFile(const std::string& path, std::string_view bytes, std::uint32_t mode) override;
  bool Rename(const std::string& from, const std::string& to) override;
  bool Delete(const std::string& path) override;
  // Open folders are the wrapped file system's; listing one counts, records and fails as
  // a ListFolder of its path.
  std::unique_ptr<OpenFolder> OpenFolderAt(const std::string& path) override;
  std::unique_ptr<OpenFolder> OpenSubfolder(OpenFolder& parent, const std::string& name,
                                            const std::string& path) override;
  std::unique_ptr<OpenFolder> OpenAncestor(OpenFolder& from, std::size_t levels,
                                           const std::string& path) override;
  std::optional<std::vector<FolderEntry>> ListOpenFolder(OpenFolder& folder,
                                                         const std::string& path) override;
  FileIdentity IdentityOf(OpenFolder& folder) override;
  std::vector<FileIdentity> FoldersHolding(const std::string& path) override {
    return wrapped_.FoldersHolding(path);
  }

  FileError LockForReplacement(const std::string& path,
                               std::unique_ptr<LockedFile>& file) override;
  FileError WriteReplacement(const LockedFile& original, const std::string& beside,
                             std::string_view bytes, std::string& name) override;
  FileError LinkTemporary(const LockedFile& original, const std::string& path,
                          std::string_view bytes, std::string& name) override;
  FileError LinkNew(const LockedFile& original, const std::string& path,
                    const std::string& target) override;
  FileError ExchangeNames(const std::string& first, const std::string& second) override;
  FileError RenameOver(const std::string& from, const std::string& to) override;
  bool TemporaryFileLeftOver(const std::string& path, std::int64_t pid) override {
    return wrapped_.TemporaryFileLeftOver(path, pid);
  }

 private:
  // Counts the call and tells whether it is to fail.
  bool ShouldFail(Operation operation, const std::string& path);
  bool Record(Operation operation, const std::string& path, const std::string& otherPath,
              bool succeeded);

  FileSystem& wrapped_;
  std::map<Operation, int> counts_;
  std::set<std::pair<Operation, int>> failingCalls_;
  std::set<std::pair<Operation, std::string>> failingPaths_;
  std::optional<std::uint64_t> writeLimit_;
  FileError injectedError_ = FileError::Refused;
  std::optional<int> callsToLive_;
  bool killed_ = false;
  std::vector<RecordedCall> calls_;
};

}  // namespace shared::fs
