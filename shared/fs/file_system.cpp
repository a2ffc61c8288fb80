/*
 * Gives the default forms of FileSystem's richer operations, built from basic ones such as
 * Examine, ReadFile, WriteNewFile, Rename and ListFolder, so that an implementation without
 * handles or locks still has them. Open folders and locked files are here mere holders of a path,
 * and each step looks the path up again. A replacement runs from LockForReplacement, which notes
 * the mode, through WriteReplacement, which writes a temporary file with that mode, to RenameOver.
 */
#include "shared/fs/file_system.h"

#include <utility>

#include "shared/fs/temporary_files.h"

namespace shared::fs {

namespace {

// The open folder of the plain forms: nothing held but the path.
class PathFolder final : public OpenFolder {
 public:
  explicit PathFolder(std::string path) : path_(std::move(path)) {}
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Temporary names tried before a write is given up: a name is only taken when another
// process of the same number left it, or when several threads race.
constexpr int kTemporaryNameTries = 100;

// The plain form of a locked file: no lock, the file read again by its name.
class UnlockedFile final : public LockedFile {
 public:
  // Keeps a reference to the file system and reads through it later, so that file system must
  // outlive the locked file.
  UnlockedFile(FileSystem& files, std::string path, std::uint32_t mode)
      : files_(files), path_(std::move(path)), mode_(mode) {}
  const std::string& Name() const override { return path_; }
  ReadStatus Read(std::string& bytes, std::uint64_t maxSize) override {
    return files_.ReadFile(path_, bytes, maxSize);
  }
  // The mode is the one seen when the file was locked; a later change to the file does not show
  // here.
  FileOwnership Ownership() const override { return FileOwnership{mode_, 0, 0}; }

 private:
  FileSystem& files_;
  std::string path_;
  std::uint32_t mode_;
};

}  // namespace

// The name comes back as the caller spelled it: "x/a.htm" gives "a.htm", and a path without a
// separator is returned whole.
std::optional<std::string> FileSystem::SpellingOf(const std::string& path) {
  if (!Examine(path)) {
    return std::nullopt;
  }
  const std::size_t cut = path.find_last_of(kNativeSeparators);
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The whole file arrives as one piece, so `take` is called once on success, with an empty view for
// an empty file, and not at all on failure.
ReadStatus FileSystem::ReadFileInPieces(const std::string& path, std::uint64_t maxSize,
                                        const std::function<void(std::string_view)>& take) {
  std::string bytes;
  const ReadStatus status = ReadFile(path, bytes, maxSize);
  if (status == ReadStatus::Ok) {
    take(bytes);
  }
  return status;
}

ReadStatus FileSystem::ReadFileAndInfo(const std::string& path, std::string& bytes,
                                       std::uint64_t maxSize, FileInfo& info) {
  // Examined before the read, so the info describes the file as it was then. `info` is written
  // only when the read succeeds too.
  const std::optional<FileInfo> examined = Examine(path);
  if (!examined) {
    bytes.clear();
    return ReadStatus::NotFound;
  }
  if (examined->kind != EntryKind::File) {
    bytes.clear();
    return ReadStatus::NotAFile;
  }
  const ReadStatus status = ReadFile(path, bytes, maxSize);
  if (status == ReadStatus::Ok) {
    info = *examined;
  }
  return status;
}

std::optional<std::string> FileSystem::WriteTemporaryFile(const std::string& beside,
                                                          std::string_view bytes,
                                                          std::uint32_t mode) {
  const std::string folder = FolderOf(beside);
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    std::string candidate = NextTemporaryName(folder);
    if (WriteNewFile(candidate, bytes, mode)) {
      return candidate;
    }
    // Failed for another reason than a name taken: give up, nothing is left.
    if (!Examine(candidate)) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

std::unique_ptr<OpenFolder> FileSystem::OpenFolderAt(const std::string& path) {
  return std::make_unique<PathFolder>(path);
}

std::unique_ptr<OpenFolder> FileSystem::OpenSubfolder(OpenFolder& /*parent*/,
                                                      const std::string& /*name*/,
                                                      const std::string& path) {
  return std::make_unique<PathFolder>(path);
}

std::unique_ptr<OpenFolder> FileSystem::OpenAncestor(OpenFolder& /*from*/, std::size_t /*levels*/,
                                                     const std::string& path) {
  return std::make_unique<PathFolder>(path);
}

std::optional<std::vector<FolderEntry>> FileSystem::ListOpenFolder(OpenFolder& /*folder*/,
                                                                   const std::string& path) {
  return ListFolder(path);
}

// Looks the path up anew, so the answer is about whatever is there now. An open folder of another
// class, a path that is gone or one that is no folder gives an empty identity.
FileIdentity FileSystem::IdentityOf(OpenFolder& folder) {
  const auto* byPath = dynamic_cast<const PathFolder*>(&folder);
  if (byPath == nullptr) {
    return {};
  }
  const std::optional<FileInfo> info = Examine(byPath->Path());
  return info && info->kind == EntryKind::Folder ? info->identity : FileIdentity{};
}

FileError FileSystem::LockForReplacement(const std::string& path,
                                         std::unique_ptr<LockedFile>& file) {
  // Emptied first, so that `file` is null after either failure below.
  file.reset();
  const std::optional<FileInfo> info = Examine(path);
  if (!info) {
    return FileError::NotFound;
  }
  if (info->kind != EntryKind::File) {
    return FileError::NotAFile;
  }
  file = std::make_unique<UnlockedFile>(*this, path, info->mode);
  return FileError::None;
}

FileError FileSystem::WriteReplacement(const LockedFile& original, const std::string& beside,
                                       std::string_view bytes, std::string& name) {
  std::optional<std::string> written = WriteTemporaryFile(beside, bytes, original.Ownership().mode);
  if (!written) {
    // WriteTemporaryFile tells no reason, so any failed write is reported as NoSpace. `name` is
    // set only on success.
    return FileError::NoSpace;
  }
  name = std::move(*written);
  return FileError::None;
}

FileError FileSystem::LinkTemporary(const LockedFile& original, const std::string& path,
                                    std::string_view bytes, std::string& name) {
  // Only the folder of `path` matters here: the bytes go to a temporary file in it, and nothing is
  // made at `path` itself.
  return WriteReplacement(original, path, bytes, name);
}

FileError FileSystem::LinkNew(const LockedFile& /*original*/, const std::string& /*path*/,
                              const std::string& /*target*/) {
  // Answers without trying anything, so a caller learns that it needs another way to put the file
  // in place.
  return FileError::NoHardLinks;
}

FileError FileSystem::ExchangeNames(const std::string& /*first*/, const std::string& /*second*/) {
  return FileError::Unsupported;
}

FileError FileSystem::RenameOver(const std::string& from, const std::string& to) {
  if (Rename(from, to)) {
    return FileError::None;
  }
  // Rename says only that it failed, so the target is examined afterwards to find the reason. A
  // missing target gives Refused, like an existing one that is no folder.
  const std::optional<FileInfo> target = Examine(to);
  return target && target->kind == EntryKind::Folder ? FileError::IsAFolder : FileError::Refused;
}

}  // namespace shared::fs
