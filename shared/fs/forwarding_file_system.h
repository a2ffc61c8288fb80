// A FileSystem that passes every call on to another, so that it behaves exactly as that
// one. Tests derive from it and change only the calls they watch or hold up.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/fs/file_system.h"

namespace shared::fs {

// Each override hands its arguments unchanged to the one wrapped FileSystem and returns that one's
// answer as it came, out-parameters included. A derived class overrides the calls of interest and
// reaches the real behaviour through the base method or Wrapped(). The wrapped object knows
// nothing of this one, so calls it makes on itself do not pass through a derived override. Folder
// and lock objects come from the wrapped system and are given back to it in later calls, so they
// must not be mixed with those of another system.
class ForwardingFileSystem : public FileSystem {
 public:
  // Keeps a reference and takes no ownership: `wrapped` must outlive this object.
  explicit ForwardingFileSystem(FileSystem& wrapped) : wrapped_(wrapped) {}

  std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder) override {
    return wrapped_.ListFolder(folder);
  }
  std::optional<std::string> SpellingOf(const std::string& path) override {
    return wrapped_.SpellingOf(path);
  }
  std::optional<FileInfo> Examine(const std::string& path) override {
    return wrapped_.Examine(path);
  }
  // The wrapped call fills `bytes` directly, so what it holds after a failed read is settled
  // there.
  ReadStatus ReadFile(const std::string& path, std::string& bytes, std::uint64_t maxSize) override {
    return wrapped_.ReadFile(path, bytes, maxSize);
  }
  ReadStatus ReadFileAndInfo(const std::string& path, std::string& bytes, std::uint64_t maxSize,
                             FileInfo& info) override {
    return wrapped_.ReadFileAndInfo(path, bytes, maxSize, info);
  }
  // `take` goes down as it is, so the pieces reach the caller straight from the wrapped system.
  // Overriding ReadFile alone does not watch these reads.
  ReadStatus ReadFileInPieces(const std::string& path, std::uint64_t maxSize,
                              const std::function<void(std::string_view)>& take) override {
    return wrapped_.ReadFileInPieces(path, maxSize, take);
  }
  bool WriteNewFile(const std::string& path, std::string_view bytes, std::uint32_t mode) override {
    return wrapped_.WriteNewFile(path, bytes, mode);
  }
  bool Rename(const std::string& from, const std::string& to) override {
    return wrapped_.Rename(from, to);
  }
  bool Delete(const std::string& path) override { return wrapped_.Delete(path); }
  std::optional<std::string> WriteTemporaryFile(const std::string& beside, std::string_view bytes,
                                                std::uint32_t mode) override {
    return wrapped_.WriteTemporaryFile(beside, bytes, mode);
  }

  // Ownership of the folder passes through to the caller; nothing is kept here.
  std::unique_ptr<OpenFolder> OpenFolderAt(const std::string& path) override {
    return wrapped_.OpenFolderAt(path);
  }
  // `parent` must be a folder that the wrapped system can use, normally one that OpenFolderAt
  // returned through this object.
  std::unique_ptr<OpenFolder> OpenSubfolder(OpenFolder& parent, const std::string& name,
                                            const std::string& path) override {
    return wrapped_.OpenSubfolder(parent, name, path);
  }
  std::unique_ptr<OpenFolder> OpenAncestor(OpenFolder& from, std::size_t levels,
                                           const std::string& path) override {
    return wrapped_.OpenAncestor(from, levels, path);
  }
  std::optional<std::vector<FolderEntry>> ListOpenFolder(OpenFolder& folder,
                                                         const std::string& path) override {
    return wrapped_.ListOpenFolder(folder, path);
  }
  FileIdentity IdentityOf(OpenFolder& folder) override { return wrapped_.IdentityOf(folder); }
  std::vector<FileIdentity> FoldersHolding(const std::string& path) override {
    return wrapped_.FoldersHolding(path);
  }

  // The wrapped call sets `file`, and the caller owns the result. The same object is what the
  // replacement calls below take as `original`.
  FileError LockForReplacement(const std::string& path,
                               std::unique_ptr<LockedFile>& file) override {
    return wrapped_.LockForReplacement(path, file);
  }
  FileError WriteReplacement(const LockedFile& original, const std::string& beside,
                             std::string_view bytes, std::string& name) override {
    return wrapped_.WriteReplacement(original, beside, bytes, name);
  }
  FileError LinkTemporary(const LockedFile& original, const std::string& path,
                          std::string_view bytes, std::string& name) override {
    return wrapped_.LinkTemporary(original, path, bytes, name);
  }
  FileError LinkNew(const LockedFile& original, const std::string& path,
                    const std::string& target) override {
    return wrapped_.LinkNew(original, path, target);
  }
  FileError ExchangeNames(const std::string& first, const std::string& second) override {
    return wrapped_.ExchangeNames(first, second);
  }
  FileError RenameOver(const std::string& from, const std::string& to) override {
    return wrapped_.RenameOver(from, to);
  }
  bool TemporaryFileLeftOver(const std::string& path, std::int64_t pid) override {
    return wrapped_.TemporaryFileLeftOver(path, pid);
  }

 protected:
  // Lets a derived class call the wrapped system directly, past its own overrides.
  FileSystem& Wrapped() { return wrapped_; }

 private:
  FileSystem& wrapped_;
};

}  // namespace shared::fs
