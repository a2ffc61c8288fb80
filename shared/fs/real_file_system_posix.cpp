// The file system of the machine, over the POSIX calls. Every call goes through
// AnchoredPath so that paths deeper than one call can name still work.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shared/fs/file_system.h"
#include "shared/fs/long_path_posix.h"
#include "shared/fs/posix_file_io.h"
#include "shared/fs/process.h"
#include "shared/fs/temporary_files.h"

namespace shared::fs {

namespace {

EntryKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) {
    return EntryKind::File;
  }
  if (S_ISDIR(mode)) {
    return EntryKind::Folder;
  }
  return EntryKind::Other;
}

FileIdentity IdentityFromStat(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// What the entry `name` of the open folder `folder` is, without entering a link, and the
// identity of what it leads to.
EntryKind EntryKindAt(int folder, const char* name, FileIdentity& identity) {
  struct stat own {};
  if (fstatat(folder, name, &own, AT_SYMLINK_NOFOLLOW) != 0) {
    return EntryKind::Other;
  }
  identity = IdentityFromStat(own);
  if (!S_ISLNK(own.st_mode)) {
    return KindOf(own.st_mode);
  }
  struct stat target {};
  if (fstatat(folder, name, &target, 0) != 0) {
    return EntryKind::Other;  // a dangling link
  }
  identity = IdentityFromStat(target);
  if (S_ISDIR(target.st_mode)) {
    return EntryKind::FolderLink;
  }
  return S_ISREG(target.st_mode) ? EntryKind::File : EntryKind::Other;
}

// The entries of the folder open for reading as `fd`, which this call closes.
std::optional<std::vector<FolderEntry>> ListOpen(int fd) {
  struct stat folder {};
  if (fstat(fd, &folder) != 0) {
    close(fd);
    return std::nullopt;
  }
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) {
    close(fd);
    return std::nullopt;
  }
  std::vector<FolderEntry> entries;
  bool failed = false;
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(dir);
    if (entry == nullptr) {
      failed = errno != 0;
      break;
    }
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) {
      continue;
    }
    // The folder's own record of the kind and the inode spares a lookup per entry; links,
    // and file systems that do not record kinds, are looked up.
    FileIdentity identity{static_cast<std::uint64_t>(folder.st_dev),
                          static_cast<std::uint64_t>(entry->d_ino)};
    EntryKind kind = EntryKind::Other;
    switch (entry->d_type) {
      case DT_REG:
        kind = EntryKind::File;
        break;
      case DT_DIR:
        kind = EntryKind::Folder;
        break;
      case DT_LNK:
      case DT_UNKNOWN:
        kind = EntryKindAt(dirfd(dir), entry->d_name, identity);
        break;
      default:
        break;  // devices, pipes, sockets
    }
    entries.push_back({entry->d_name, kind, identity});
  }
  closedir(dir);
  if (failed) {
    return std::nullopt;
  }
  return entries;
}

// A folder held open by its descriptor (O_PATH: no right to read it is needed to hold it
// or to pass through it), with its identity.
class RealOpenFolder final : public OpenFolder {
 public:
  // Takes `fd`; nullptr (and `fd` closed) when it is not a folder.
  static std::unique_ptr<OpenFolder> Adopt(int fd) {
    if (fd < 0) {
      return nullptr;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode)) {
      close(fd);
      return nullptr;
    }
    return std::unique_ptr<OpenFolder>(new RealOpenFolder(fd, IdentityFromStat(st)));
  }
  ~RealOpenFolder() override { close(fd_); }
  RealOpenFolder(const RealOpenFolder&) = delete;
  RealOpenFolder& operator=(const RealOpenFolder&) = delete;

  int Fd() const { return fd_; }
  FileIdentity Identity() const { return identity_; }

 private:
  RealOpenFolder(int fd, FileIdentity identity) : fd_(fd), identity_(identity) {}
  int fd_;
  FileIdentity identity_;
};

constexpr int kHoldFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// True when the open file's permission bits are exactly `mode`.
bool HasMode(int fd, std::uint32_t mode) {
  struct stat st {};
  return fstat(fd, &st) == 0 && (st.st_mode & 07777) == (mode & 07777);
}

class RealFileSystemImpl final : public FileSystem {
 public:
  std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder) override {
    AnchoredPath at(folder);
    if (!at.Valid()) {
      return std::nullopt;
    }
    const int fd = openat(at.Folder(), at.Rest(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      return std::nullopt;
    }
    return ListOpen(fd);
  }

  std::unique_ptr<OpenFolder> OpenFolderAt(const std::string& path) override {
    AnchoredPath at(path);
    return at.Valid() ? RealOpenFolder::Adopt(openat(at.Folder(), at.Rest(), kHoldFlags)) : nullptr;
  }

  std::unique_ptr<OpenFolder> OpenSubfolder(OpenFolder& parent, const std::string& name,
                                            const std::string& /*path*/) override {
    const auto* held = dynamic_cast<const RealOpenFolder*>(&parent);
    if (held == nullptr || name.empty() || name.find('/') != std::string::npos) {
      return nullptr;
    }
    // O_NOFOLLOW: a link put in the folder's place since the listing is not entered
    // (opened with O_PATH it is the link itself, which Adopt refuses as no folder).
    return RealOpenFolder::Adopt(openat(held->Fd(), name.c_str(), kHoldFlags | O_NOFOLLOW));
  }

  std::unique_ptr<OpenFolder> OpenAncestor(OpenFolder& from, std::size_t levels,
                                           const std::string& /*path*/) override {
    const auto* held = dynamic_cast<const RealOpenFolder*>(&from);
    if (held == nullptr || levels == 0) {
      return nullptr;
    }
    // Up to a thousand "../" at a time keeps each call's path short of PATH_MAX.
    constexpr std::size_t kLevelsPerCall = 1000;
    std::unique_ptr<OpenFolder> reached;
    int base = held->Fd();
    while (levels > 0) {
      const std::size_t now = std::min(levels, kLevelsPerCall);
      std::string up;
      up.reserve(now * 3);
      for (std::size_t i = 0; i < now; ++i) {
        up += "../";
      }
      reached = RealOpenFolder::Adopt(openat(base, up.c_str(), kHoldFlags));
      if (reached == nullptr) {
        return nullptr;
      }
      base = static_cast<RealOpenFolder&>(*reached).Fd();
      levels -= now;
    }
    return reached;
  }

  std::optional<std::vector<FolderEntry>> ListOpenFolder(OpenFolder& folder,
                                                         const std::string& path) override {
    const auto* held = dynamic_cast<const RealOpenFolder*>(&folder);
    if (held == nullptr) {
      return std::nullopt;
    }
    const int fd = openat(held->Fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      // "." is looked up inside the folder, which needs the right to search it; a folder
      // that may be read but not searched is still listed, by its path, as ListFolder does.
      return errno == EACCES ? ListFolder(path) : std::nullopt;
    }
    return ListOpen(fd);
  }

  FileIdentity IdentityOf(OpenFolder& folder) override {
    const auto* held = dynamic_cast<const RealOpenFolder*>(&folder);
    return held == nullptr ? FileIdentity{} : held->Identity();
  }

  std::vector<FileIdentity> FoldersHolding(const std::string& path) override {
    // Each step climbs by the ".." of the folder reached, which the kernel takes from the
    // folder itself, never from the text of the path: a link on the way counts where it
    // leads.
    const std::string folder = FolderOf(path);
    AnchoredPath at(folder.empty() ? std::string(".") : folder);
    std::unique_ptr<OpenFolder> reached =
        at.Valid() ? RealOpenFolder::Adopt(openat(at.Folder(), at.Rest(), kHoldFlags)) : nullptr;
    std::vector<FileIdentity> folders;
    while (reached != nullptr) {
      const auto& held = static_cast<const RealOpenFolder&>(*reached);
      if (!folders.empty() && folders.back() == held.Identity()) {
        return folders;  // the root, which is its own parent
      }
      folders.push_back(held.Identity());
      reached = RealOpenFolder::Adopt(openat(held.Fd(), "..", kHoldFlags));
    }
    return {};
  }

  std::optional<FileInfo> Examine(const std::string& path) override {
    AnchoredPath at(path);
    struct stat st {};
    if (!at.Valid() || fstatat(at.Folder(), at.Rest(), &st, 0) != 0) {
      return std::nullopt;
    }
    return FileInfo{KindOf(st.st_mode), static_cast<std::uint64_t>(st.st_size),
                    static_cast<std::uint32_t>(st.st_mode & 07777), IdentityFromStat(st)};
  }

  // Opens `path` for reading into `fd`; the status of a path that cannot be opened.
  // O_NONBLOCK: opening a named pipe must not wait for a writer; the read refuses it.
  static ReadStatus OpenForReading(const std::string& path, int& fd) {
    AnchoredPath at(path);
    if (!at.Valid()) {
      return errno == ENOENT || errno == ENOTDIR ? ReadStatus::NotFound : ReadStatus::Failed;
    }
    fd = openat(at.Folder(), at.Rest(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT || errno == ENOTDIR) {
        return ReadStatus::NotFound;
      }
      return errno == ENXIO ? ReadStatus::NotAFile : ReadStatus::Failed;
    }
    return ReadStatus::Ok;
  }

  ReadStatus ReadFile(const std::string& path, std::string& bytes, std::uint64_t maxSize) override {
    FileInfo info;
    return ReadFileAndInfo(path, bytes, maxSize, info);
  }

  ReadStatus ReadFileAndInfo(const std::string& path, std::string& bytes, std::uint64_t maxSize,
                             FileInfo& info) override {
    bytes.clear();
    int fd = -1;
    if (const ReadStatus opened = OpenForReading(path, fd); opened != ReadStatus::Ok) {
      return opened;
    }
    const ReadStatus status = posix::ReadOpen(fd, bytes, maxSize, info);
    close(fd);
    if (status != ReadStatus::Ok) {
      bytes.clear();
    }
    return status;
  }

  ReadStatus ReadFileInPieces(const std::string& path, std::uint64_t maxSize,
                              const std::function<void(std::string_view)>& take) override {
    int fd = -1;
    if (const ReadStatus opened = OpenForReading(path, fd); opened != ReadStatus::Ok) {
      return opened;
    }
    const ReadStatus status = posix::ReadOpenInPieces(fd, maxSize, take);
    close(fd);
    return status;
  }

  bool WriteNewFile(const std::string& path, std::string_view bytes, std::uint32_t mode) override {
    AnchoredPath at(path);
    if (!at.Valid()) {
      return false;
    }
    const int fd = openat(at.Folder(), at.Rest(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          static_cast<mode_t>(mode & 0777));
    if (fd < 0) {
      return false;  // nothing was created, and a file already there stays untouched
    }
    // The creation mode passes through the umask (or a folder's default ACL); the
    // caller's bits are meant exactly, so they are set again where they came out
    // otherwise. Looking costs less than changing the file's metadata each time.
    bool ok = HasMode(fd, mode) || fchmod(fd, static_cast<mode_t>(mode & 07777)) == 0;
    ok = ok && posix::WriteAll(fd, bytes);
    ok = posix::CloseChecked(fd) && ok;
    if (!ok) {
      const int saved = errno;
      unlinkat(at.Folder(), at.Rest(), 0);
      errno = saved;
    }
    return ok;
  }

  bool Rename(const std::string& from, const std::string& to) override {
    AnchoredPath source(from);
    AnchoredPath target(to);
    return source.Valid() && target.Valid() &&
           posix::RenameAt(source.Folder(), source.Rest(), target.Folder(), target.Rest()) == 0;
  }

  bool Delete(const std::string& path) override {
    AnchoredPath at(path);
    // Without AT_REMOVEDIR a folder is refused.
    return at.Valid() && unlinkat(at.Folder(), at.Rest(), 0) == 0;
  }

  FileError LockForReplacement(const std::string& path,
                               std::unique_ptr<LockedFile>& file) override {
    return posix::LockForReplacement(path, file);
  }
  FileError WriteReplacement(const LockedFile& original, const std::string& beside,
                             std::string_view bytes, std::string& name) override {
    return posix::WriteReplacement(original, beside, bytes, name);
  }
  FileError LinkTemporary(const LockedFile& original, const std::string& path,
                          std::string_view bytes, std::string& name) override {
    return posix::LinkTemporary(original, path, bytes, name);
  }
  FileError LinkNew(const LockedFile& original, const std::string& path,
                    const std::string& target) override {
    return posix::LinkNew(original, path, target);
  }
  FileError ExchangeNames(const std::string& first, const std::string& second) override {
    return posix::ExchangeNames(first, second);
  }
  FileError RenameOver(const std::string& from, const std::string& to) override {
    return posix::RenameOver(from, to);
  }
  bool TemporaryFileLeftOver(const std::string& path, std::int64_t pid) override {
    if (ProcessHasEnded(pid)) {
      return true;
    }
    // The file's status change time: making the name (creating it, or linking it to the
    // file it is a second name of) sets it, later changes only move it on, and no call
    // sets it back; a process that started after it cannot have made the name.
    AnchoredPath at(path);
    struct stat st {};
    if (!at.Valid() || fstatat(at.Folder(), at.Rest(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode)) {
      return false;
    }
    const std::int64_t changed =
        static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
    return ProcessStartedAfter(pid, changed);
  }
};

}  // namespace

FileSystem& RealFileSystem() {
  static RealFileSystemImpl instance;
  return instance;
}

namespace posix {

bool CloseChecked(int fd) {
  // After EINTR the descriptor is already released on Linux: retrying could close
  // another thread's file, and the data may well be written; report it as a failure.
  return close(fd) == 0;
}

int RenameAt(int fromFolder, const char* from, int toFolder, const char* to) {
  if (renameat(fromFolder, from, toFolder, to) != 0) {
    return -1;
  }
  struct stat left {};
  if (fstatat(fromFolder, from, &left, AT_SYMLINK_NOFOLLOW) != 0) {
    return 0;  // the usual case: the name is gone
  }
  struct stat target {};
  if (fstatat(toFolder, to, &target, AT_SYMLINK_NOFOLLOW) == 0 && target.st_dev == left.st_dev &&
      target.st_ino == left.st_ino) {
    return unlinkat(fromFolder, from, 0);
  }
  return 0;  // another file took the name meanwhile: it is not ours to remove
}

bool WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    if (n == 0) {
      errno = ENOSPC;  // no progress: treat as a full disk rather than loop forever
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

ReadStatus ReadOpenInPieces(int fd, std::uint64_t maxSize,
                            const std::function<void(std::string_view)>& take) {
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    return ReadStatus::Failed;
  }
  if (!S_ISREG(st.st_mode)) {
    return ReadStatus::NotAFile;
  }
  if (static_cast<std::uint64_t>(st.st_size) > maxSize) {
    return ReadStatus::TooLarge;
  }
  // Read to the end, not to the size seen, as ReadOpen does.
  constexpr std::size_t kPiece = std::size_t{1} << 18;
  const auto piece = std::make_unique<char[]>(kPiece);
  std::uint64_t done = 0;
  for (;;) {
    const ssize_t n = read(fd, piece.get(), kPiece);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return ReadStatus::Failed;
    }
    if (n == 0) {
      return ReadStatus::Ok;
    }
    done += static_cast<std::uint64_t>(n);
    if (done > maxSize) {
      return ReadStatus::TooLarge;
    }
    take(std::string_view(piece.get(), static_cast<std::size_t>(n)));
  }
}

ReadStatus ReadOpen(int fd, std::string& bytes, std::uint64_t maxSize, FileInfo& info) {
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    return ReadStatus::Failed;
  }
  if (!S_ISREG(st.st_mode)) {
    return ReadStatus::NotAFile;
  }
  if (static_cast<std::uint64_t>(st.st_size) > maxSize) {
    return ReadStatus::TooLarge;
  }
  const auto seen = static_cast<std::size_t>(st.st_size);
  // One byte more than the size seen is asked for: a regular file gives less than asked
  // only at its end, so a read that stops at the size seen is the end, without a
  // further read to find it.
  bytes.resize(seen + 1);
  std::size_t done = 0;
  // Read to the end, not to the size seen: the file may change meanwhile. Growing past
  // the limit is refused like a file that was too large from the start.
  for (;;) {
    if (done == bytes.size()) {
      // The usual end: a probe into a small buffer finds nothing more, so the string
      // is neither grown nor copied for it.
      char probe[4096];
      ssize_t n = 0;
      do {
        n = read(fd, probe, sizeof probe);
      } while (n < 0 && errno == EINTR);
      if (n < 0) {
        return ReadStatus::Failed;
      }
      if (n == 0) {
        break;
      }
      bytes.append(probe, static_cast<std::size_t>(n));
      done += static_cast<std::size_t>(n);
      if (done > maxSize) {
        return ReadStatus::TooLarge;
      }
      bytes.resize(done + 4096);
    }
    const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return ReadStatus::Failed;
    }
    if (n == 0) {
      break;
    }
    done += static_cast<std::size_t>(n);
    if (done == seen && done < bytes.size()) {
      break;  // short of the spare byte: the end
    }
  }
  if (done > maxSize) {
    return ReadStatus::TooLarge;
  }
  bytes.resize(done);
  info = FileInfo{EntryKind::File, static_cast<std::uint64_t>(done),
                  static_cast<std::uint32_t>(st.st_mode & 07777), IdentityFromStat(st)};
  return ReadStatus::Ok;
}

}  // namespace posix

}  // namespace shared::fs
