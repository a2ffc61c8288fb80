// The steps of a replacement on the machine's file system: the lock (flock) on the file a
// name leads to, the temporary file that takes the original's owner, bits and extended
// attributes, the hard link (or copy) that becomes the backup, and renames that tell why
// they failed.
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <stdio.h>  // renameat2, RENAME_EXCHANGE
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "shared/fs/long_path_posix.h"
#include "shared/fs/posix_file_io.h"
#include "shared/fs/temporary_files.h"

namespace shared::fs {
namespace {

// Temporary names tried before a write is given up: a name is only taken when a process
// of the same number left it, or when threads race.
constexpr int kTemporaryNameTries = 100;

// Why a file could not be created or named.
FileError NamingError(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return FileError::NotFound;
    case ENAMETOOLONG:
      return FileError::NameTooLong;
    case EISDIR:
    case ENOTEMPTY:
    case EEXIST:
      return FileError::IsAFolder;
    default:
      return FileError::Refused;
  }
}

// Why the content of a file could not be written.
FileError WritingError(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return FileError::NoSpace;
    case EIO:
      return FileError::IoError;
    default:
      return FileError::Refused;
  }
}

// A file open under its lock, with what it was when locked.
class RealLockedFile final : public LockedFile {
 public:
  RealLockedFile(int fd, const struct stat& st, std::string name)
      : fd_(fd), st_(st), name_(std::move(name)) {}
  const std::string& Name() const override { return name_; }
  FileIdentity Identity() const override {
    return FileIdentity{static_cast<std::uint64_t>(st_.st_dev),
                        static_cast<std::uint64_t>(st_.st_ino)};
  }
  ~RealLockedFile() override { close(fd_); }  // the lock goes with the descriptor
  RealLockedFile(const RealLockedFile&) = delete;
  RealLockedFile& operator=(const RealLockedFile&) = delete;

  ReadStatus Read(std::string& bytes, std::uint64_t maxSize) override {
    bytes.clear();
    // A fresh descriptor stands at the start; only a second reading goes back to it.
    if (read_ && lseek(fd_, 0, SEEK_SET) != 0) {
      return ReadStatus::Failed;
    }
    read_ = true;
    FileInfo info;
    const ReadStatus status = posix::ReadOpen(fd_, bytes, maxSize, info);
    if (status != ReadStatus::Ok) {
      bytes.clear();
    }
    return status;
  }
  FileOwnership Ownership() const override {
    return FileOwnership{static_cast<std::uint32_t>(st_.st_mode & 07777),
                         static_cast<std::uint32_t>(st_.st_uid),
                         static_cast<std::uint32_t>(st_.st_gid)};
  }
  int Descriptor() const { return fd_; }
  const struct stat& Status() const { return st_; }

 private:
  int fd_;
  struct stat st_;
  std::string name_;
  bool read_ = false;
};

// Copies the extended attributes (the access control list among them, where the file
// system keeps it as one) from one open file to another, as far as the system lets.
void CopyExtendedAttributes(int from, int to) {
  const ssize_t listSize = flistxattr(from, nullptr, 0);
  if (listSize <= 0) {
    return;  // none, or none that can be read: the usual case costs one call
  }
  std::vector<char> names(static_cast<std::size_t>(listSize));
  const ssize_t got = flistxattr(from, names.data(), names.size());
  if (got <= 0) {
    return;
  }
  std::vector<char> value;
  for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
    const char* name = names.data() + at;
    at += std::strlen(name) + 1;
    const ssize_t size = fgetxattr(from, name, nullptr, 0);
    if (size < 0) {
      continue;
    }
    value.resize(static_cast<std::size_t>(size));
    const ssize_t read = fgetxattr(from, name, value.data(), value.size());
    if (read >= 0) {
      fsetxattr(to, name, value.data(), static_cast<std::size_t>(read), 0);
    }
  }
}

// Gives the new file `fd` the owner, group and permission bits of `original` (chmod after
// chown, which clears set-id bits) and its extended attributes.
FileError KeepOwnership(int fd, const RealLockedFile* original, std::uint32_t mode) {
  struct stat now {};
  if (fstat(fd, &now) != 0) {
    return FileError::Refused;
  }
  if (original != nullptr) {
    const struct stat& was = original->Status();
    // A file whose owner or group this process cannot give the new file (another user's,
    // or a group it is not a member of, without the privilege to give files away) would
    // silently become the process's own: it is not replaced.
    if ((now.st_uid != was.st_uid || now.st_gid != was.st_gid) &&
        fchown(fd, was.st_uid, was.st_gid) != 0) {
      return FileError::OwnerNotKept;
    }
  }
  // Made with the permission bits already (as far as the umask lets), so usually they
  // need no change; a change of owner clears set-id bits, which come back here.
  const bool chowned = original != nullptr && (now.st_uid != original->Status().st_uid ||
                                               now.st_gid != original->Status().st_gid);
  if ((chowned || (now.st_mode & 07777) != (mode & 07777)) &&
      fchmod(fd, static_cast<mode_t>(mode & 07777)) != 0) {
    return FileError::Refused;
  }
  if (original != nullptr) {
    CopyExtendedAttributes(original->Descriptor(), fd);
  }
  return FileError::None;
}

// Creates the file `name`, which must not exist (EEXIST tells the caller to try another
// name), with the ownership of `original`, and writes `bytes`. On failure nothing is left.
FileError CreateTemporary(const std::string& name, const RealLockedFile* original,
                          std::uint32_t mode, std::string_view bytes, bool& nameTaken) {
  nameTaken = false;
  AnchoredPath at(name);
  if (!at.Valid()) {
    return NamingError(errno);
  }
  // Never open to more than the original is: its group and others get their bits at once
  // only when the new file will be the process's own as the original is (the usual case,
  // which then needs no change of bits); set-id bits come once the owner is right.
  static const uid_t ownUser = geteuid();
  static const gid_t ownGroup = getegid();
  const bool ownAlready = original == nullptr || (original->Status().st_uid == ownUser &&
                                                  original->Status().st_gid == ownGroup);
  const int fd = openat(at.Folder(), at.Rest(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                        static_cast<mode_t>(mode & (ownAlready ? 0777 : 0700)));
  if (fd < 0) {
    nameTaken = errno == EEXIST;
    return errno == ENOENT || errno == ENOTDIR ? FileError::NotFound : FileError::Refused;
  }
  FileError error = KeepOwnership(fd, original, mode);
  if (error == FileError::None && !posix::WriteAll(fd, bytes)) {
    error = WritingError(errno);
  }
  if (!posix::CloseChecked(fd) && error == FileError::None) {
    error = WritingError(errno);  // a delayed write error (NFS reports them here)
  }
  if (error != FileError::None) {
    unlinkat(at.Folder(), at.Rest(), 0);
  }
  return error;
}

// Makes `target` a hard link of the locked file: through its descriptor, so that the link
// is the locked file whatever its name leads to now, or by the name where /proc is not
// there (and then checked).
FileError LinkLocked(const RealLockedFile& locked, const std::string& path,
                     const std::string& target) {
  AnchoredPath to(target);
  if (!to.Valid()) {
    return NamingError(errno);
  }
  const std::string self = "/proc/self/fd/" + std::to_string(locked.Descriptor());
  if (linkat(AT_FDCWD, self.c_str(), to.Folder(), to.Rest(), AT_SYMLINK_FOLLOW) != 0) {
    int error = errno;
    bool byName = false;
    if (error == ENOENT) {
      AnchoredPath from(path);
      byName = from.Valid() &&
               linkat(from.Folder(), from.Rest(), to.Folder(), to.Rest(), AT_SYMLINK_FOLLOW) == 0;
      error = errno;
    }
    if (!byName) {
      switch (error) {
        case EEXIST:
          return FileError::Exists;
        case EPERM:
        case EMLINK:
        case ENOTSUP:
#if EOPNOTSUPP != ENOTSUP
        case EOPNOTSUPP:
#endif
        case EXDEV:
          return FileError::NoHardLinks;
        case ENAMETOOLONG:
          return FileError::NameTooLong;
        default:
          return FileError::Refused;
      }
    }
    struct stat linked {};
    if (fstatat(to.Folder(), to.Rest(), &linked, AT_SYMLINK_NOFOLLOW) != 0 ||
        linked.st_dev != locked.Status().st_dev || linked.st_ino != locked.Status().st_ino) {
      unlinkat(to.Folder(), to.Rest(), 0);
      return FileError::Moved;
    }
  }
  return FileError::None;
}

// Links followed from one name before the chain counts as a loop (the system's own limit).
constexpr int kMaxLinksFollowed = 40;

// The name of the file itself that `path` leads to: the symbolic links of its last element
// followed, each relative target taken from the folder of the link that holds it (as the
// system follows it), folders on the way left as they are. False with errno set where the
// chain cannot be followed; a name that is missing is its own name (opening it tells).
bool OwnName(const std::string& path, std::string& name) {
  name = path;
  std::string target(256, '\0');
  for (int followed = 0; followed <= kMaxLinksFollowed; ++followed) {
    AnchoredPath at(name);
    if (!at.Valid()) {
      return false;
    }
    ssize_t length = 0;
    while ((length = readlinkat(at.Folder(), at.Rest(), target.data(), target.size())) >= 0 &&
           static_cast<std::size_t>(length) == target.size()) {
      target.resize(target.size() * 2);  // perhaps cut short: read again with more room
    }
    if (length < 0) {
      return errno == EINVAL || errno == ENOENT;  // not a link (or nothing): the name itself
    }
    if (length == 0) {
      errno = ENOENT;  // no system makes an empty link, but it would lead nowhere
      return false;
    }
    const std::string_view next(target.data(), static_cast<std::size_t>(length));
    name = next.front() == '/' ? std::string(next) : FolderOf(name) + std::string(next);
  }
  errno = ELOOP;
  return false;
}

}  // namespace

namespace posix {

FileError LockForReplacement(const std::string& path, std::unique_ptr<LockedFile>& file) {
  file.reset();
  std::string name;
  if (!OwnName(path, name)) {
    return errno == ENOENT || errno == ENOTDIR ? FileError::NotFound : FileError::Refused;
  }
  AnchoredPath at(name);
  if (!at.Valid()) {
    return NamingError(errno) == FileError::NotFound ? FileError::NotFound : FileError::Refused;
  }
  // The own name is no link: one that is a link now was put there since it was followed.
  const int fd = openat(at.Folder(), at.Rest(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      return FileError::NotFound;
    }
    if (errno == ELOOP) {
      return FileError::Moved;
    }
    return errno == ENXIO ? FileError::NotAFile : FileError::Refused;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return FileError::NotAFile;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    // A file system without such locks (some network ones) still gets the checks of
    // the name and of the bytes; a lock held by another is the only refusal.
    if (error == EWOULDBLOCK || error == EINTR) {
      close(fd);
      return FileError::InUse;
    }
  }
  struct stat named {};
  if (fstatat(at.Folder(), at.Rest(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
      named.st_dev != st.st_dev || named.st_ino != st.st_ino) {
    close(fd);
    return FileError::Moved;
  }
  // The new text takes the name by a rename, which needs only the folder's permission:
  // the file's own is asked here, as a program that opened it for writing would be.
  if (faccessat(at.Folder(), at.Rest(), W_OK, AT_EACCESS) != 0 &&
      (errno == EACCES || errno == EPERM || errno == EROFS)) {
    close(fd);
    return FileError::NotWritable;
  }
  file = std::make_unique<RealLockedFile>(fd, st, std::move(name));
  return FileError::None;
}

FileError WriteReplacement(const LockedFile& original, const std::string& beside,
                           std::string_view bytes, std::string& name) {
  const auto* locked = dynamic_cast<const RealLockedFile*>(&original);
  const std::string folder = FolderOf(beside);
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    std::string candidate = NextTemporaryName(folder);
    bool nameTaken = false;
    const FileError error =
        CreateTemporary(candidate, locked, original.Ownership().mode, bytes, nameTaken);
    if (error == FileError::None) {
      name = std::move(candidate);
      return error;
    }
    if (!nameTaken) {
      return error;
    }
  }
  return FileError::Refused;
}

FileError LinkTemporary(const LockedFile& original, const std::string& path, std::string_view bytes,
                        std::string& name) {
  const auto* locked = dynamic_cast<const RealLockedFile*>(&original);
  if (locked == nullptr) {
    return FileError::Refused;  // not a file of this file system
  }
  const std::string folder = FolderOf(path);
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    std::string candidate = NextTemporaryName(folder);
    const FileError error = LinkLocked(*locked, path, candidate);
    if (error == FileError::Exists) {
      continue;
    }
    if (error == FileError::NoHardLinks) {
      return WriteReplacement(original, path, bytes, name);  // a copy instead
    }
    if (error == FileError::None) {
      name = std::move(candidate);
    }
    return error;
  }
  return FileError::Refused;
}

FileError LinkNew(const LockedFile& original, const std::string& path, const std::string& target) {
  const auto* locked = dynamic_cast<const RealLockedFile*>(&original);
  return locked == nullptr ? FileError::NoHardLinks : LinkLocked(*locked, path, target);
}

FileError ExchangeNames(const std::string& first, const std::string& second) {
  AnchoredPath one(first);
  AnchoredPath other(second);
  if (!one.Valid() || !other.Valid()) {
    return NamingError(errno);
  }
  if (renameat2(one.Folder(), one.Rest(), other.Folder(), other.Rest(), RENAME_EXCHANGE) == 0) {
    return FileError::None;
  }
  return errno == EINVAL || errno == ENOSYS || errno == ENOTSUP ? FileError::Unsupported
                                                                : NamingError(errno);
}

FileError RenameOver(const std::string& from, const std::string& to) {
  AnchoredPath source(from);
  AnchoredPath target(to);
  if (!source.Valid()) {
    return FileError::Refused;
  }
  if (!target.Valid()) {
    return NamingError(errno);
  }
  // Plain renameat: the caller knows when the two names could be one file.
  if (renameat(source.Folder(), source.Rest(), target.Folder(), target.Rest()) == 0) {
    return FileError::None;
  }
  return NamingError(errno);
}

}  // namespace posix
}  // namespace shared::fs
