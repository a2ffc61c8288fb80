// The steps of a replacement over Win32.
//
// The last step: Windows refuses to rename over a file that is open, even one opened with
// every sharing mode. The locks of this process are kept by file identity, and a rename
// refused over a file locked here closes that file's handle (its lock goes with it) and
// is tried again: the lock ends at the moment the new file takes the name, which is when
// the replacement ends anyway.
//
// The lock: Windows locks byte ranges, and its locks bind every reader. The lock of a
// replacement is therefore taken on one byte far past any file's end, which no reader
// ever reads: it keeps out another run of the programs (which asks for the same byte)
// and nothing else, as an advisory lock does. The file is opened with every sharing mode,
// so that renaming the new file over it and hard-linking it stay possible while it is
// held.
#include <windows.h>

#include <aclapi.h>

#include <cstring>
#include <map>
#include <mutex>

#include "shared/fs/long_path_win32.h"
#include "shared/fs/temporary_files.h"
#include "shared/fs/win32_file_io.h"
#include "shared/text/wide_text.h"

namespace shared::fs::win32 {
namespace {

constexpr DWORD kLockOffsetLow = 0xFFFFFFF0;
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFF;

class Win32LockedFile;

// The files this process holds locked, by identity.
std::mutex lockedMutex;
std::map<std::pair<std::uint64_t, std::uint64_t>, Win32LockedFile*> lockedFiles;

class Win32LockedFile final : public LockedFile {
 public:
  Win32LockedFile(HANDLE handle, std::string path, DWORD attributes, FileIdentity identity)
      : handle_(handle), path_(std::move(path)), attributes_(attributes), identity_(identity) {
    const std::lock_guard<std::mutex> guard(lockedMutex);
    lockedFiles[{identity_.device, identity_.inode}] = this;
  }
  const std::string& Name() const override { return path_; }
  FileIdentity Identity() const override { return identity_; }
  ~Win32LockedFile() override {
    {
      const std::lock_guard<std::mutex> guard(lockedMutex);
      lockedFiles.erase({identity_.device, identity_.inode});
    }
    LetGo();
  }

  // Releases the lock and closes the handle (see the top of this file).
  void LetGo() {
    if (handle_.Valid()) {
      OVERLAPPED at{};
      at.Offset = kLockOffsetLow;
      at.OffsetHigh = kLockOffsetHigh;
      UnlockFileEx(handle_.Get(), 0, 1, 0, &at);
      handle_.Close();
    }
  }

  ReadStatus Read(std::string& bytes, std::uint64_t maxSize) override {
    bytes.clear();
    LARGE_INTEGER start{};
    if (SetFilePointerEx(handle_.Get(), start, nullptr, FILE_BEGIN) == 0) {
      return ReadStatus::Failed;
    }
    FileInfo info;
    const ReadStatus status = ReadOpen(handle_.Get(), bytes, maxSize, info);
    if (status != ReadStatus::Ok) {
      bytes.clear();
    }
    return status;
  }

  FileOwnership Ownership() const override { return {ModeOf(attributes_), 0, 0}; }

  HANDLE Get() const { return handle_.Get(); }
  const std::string& Path() const { return path_; }

 private:
  Handle handle_;
  std::string path_;
  DWORD attributes_;
  FileIdentity identity_;
};

// Lets go of the file at `path` when this process holds it locked; true when it did.
bool LetGoOfLocked(const std::string& path) {
  Handle target(OpenExisting(path, false));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!target.Valid() || GetFileInformationByHandle(target.Get(), &info) == 0) {
    return false;
  }
  const FileIdentity identity = IdentityFrom(info);
  const std::lock_guard<std::mutex> guard(lockedMutex);
  const auto found = lockedFiles.find({identity.device, identity.inode});
  if (found == lockedFiles.end()) {
    return false;
  }
  found->second->LetGo();
  return true;
}

FileError ErrorOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return FileError::NotFound;
    case ERROR_FILENAME_EXCED_RANGE:
      return FileError::NameTooLong;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return FileError::NoSpace;
    case ERROR_SHARING_VIOLATION:
      return FileError::HeldOpen;  // another program holds it open without sharing
    case ERROR_LOCK_VIOLATION:
      return FileError::InUse;
    case ERROR_CRC:
    case ERROR_IO_DEVICE:
      return FileError::IoError;
    default:
      return FileError::Refused;
  }
}

std::wstring Wide(const std::string& path) {
  return WidePath(path);
}

// Whether two access lists hold the same entries in the same order.
bool SameAccessList(PACL one, PACL other) {
  if (one == nullptr || other == nullptr) {
    return one == other;
  }
  if (one->AceCount != other->AceCount) {
    return false;
  }
  for (DWORD i = 0; i < one->AceCount; ++i) {
    void* first = nullptr;
    void* second = nullptr;
    if (GetAce(one, i, &first) == 0 || GetAce(other, i, &second) == 0) {
      return false;
    }
    const WORD size = static_cast<const ACE_HEADER*>(first)->AceSize;
    if (size != static_cast<const ACE_HEADER*>(second)->AceSize ||
        std::memcmp(first, second, size) != 0) {
      return false;
    }
  }
  return true;
}

// The access list of `from` given to `to`: best effort, as on POSIX systems the extended
// attributes are. Only where the new file's differs: a list set anew is a change of its own
// (Wine makes the Unix permission bits from it, and from the one it shows for a file with
// 0644 it makes 0775).
void CopySecurity(HANDLE from, const std::string& to) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  PACL dacl = nullptr;
  if (GetSecurityInfo(from, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                      nullptr, &descriptor) != ERROR_SUCCESS) {
    return;
  }
  std::wstring target = Wide(to);
  PSECURITY_DESCRIPTOR made = nullptr;
  PACL madeDacl = nullptr;
  const bool same =
      GetNamedSecurityInfoW(target.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                            nullptr, &madeDacl, nullptr, &made) == ERROR_SUCCESS &&
      SameAccessList(dacl, madeDacl);
  if (made != nullptr) {
    LocalFree(made);
  }
  if (!same) {
    SetNamedSecurityInfoW(target.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                          nullptr, dacl, nullptr);
  }
  LocalFree(descriptor);
}

// Whether `path` itself is a symbolic link (or another reparse point: a junction, a mount).
bool IsLink(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Whether the open file's own name `final` is `path` itself: the own name of `path`'s
// folder joined with `path`'s last name, told apart without regard to case as the system
// matches names. (Wine shows a Unix link to a file as that file, without a reparse point,
// so only the names can tell that the last name is a link there.)
bool NamesItself(const std::string& path, const std::string& final) {
  const std::size_t cut = path.find_last_of(kNativeSeparators);
  const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  if (name.empty() || name == "." || name == "..") {
    return false;
  }
  const std::string folderPath =
      cut == std::string::npos ? std::string(".") : path.substr(0, cut + 1);
  Handle folder(OpenExisting(folderPath, false));
  if (!folder.Valid()) {
    return false;
  }
  std::string joined = FinalPathOf(folder.Get());
  if (joined.empty()) {
    return false;
  }
  if (kNativeSeparators.find(joined.back()) == std::string::npos) {
    joined += '\\';
  }
  joined += name;
  const std::wstring one = Wide(joined);
  const std::wstring other = Wide(final);
  return CompareStringOrdinal(one.c_str(), static_cast<int>(one.size()), other.c_str(),
                              static_cast<int>(other.size()), TRUE) == CSTR_EQUAL;
}

// The name of the file itself that `path`, opened as `opened`, leads to: `path` where it
// names the file itself, else the open file's final path, every link resolved, in the
// system's literal form ("\\?\..."). Empty where that path cannot be had.
std::string OwnName(const std::string& path, HANDLE opened) {
  std::string final = FinalPathOf(opened);
  if (final.empty()) {
    return {};
  }
  return !IsLink(path) && NamesItself(path, final) ? path : final;
}

// Whether another program holds the file at `path` open without sharing its deletion (an
// editor, a viewer that shares reading only): then no name can be renamed over it, and a
// second name of it, once made, cannot go again.
bool HeldWithoutDeleteSharing(const std::string& path) {
  Handle probe(CreateFileW(Wide(path).c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return !probe.Valid() && GetLastError() == ERROR_SHARING_VIOLATION;
}

// Writes `bytes` to a new file under a fresh temporary name beside `beside`.
FileError WriteTemporary(const Win32LockedFile* original, const std::string& beside,
                         std::string_view bytes, DWORD attributes, std::string& name) {
  const std::string folder = FolderOf(beside);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = NextTemporaryName(folder);
    const std::wstring wide = Wide(candidate);
    Handle handle(CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              attributes & ~FILE_ATTRIBUTE_READONLY, nullptr));
    if (!handle.Valid()) {
      const DWORD error = GetLastError();
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
        continue;
      }
      return ErrorOf(error);
    }
    bool written = WriteAll(handle.Get(), bytes);
    const DWORD writeError = written ? ERROR_SUCCESS : GetLastError();
    const bool closed = handle.Close();
    if (!written || !closed) {
      DeleteFileW(wide.c_str());
      const FileError error = ErrorOf(written ? GetLastError() : writeError);
      return error == FileError::NoSpace || error == FileError::IoError ? error
                                                                        : FileError::NoSpace;
    }
    if (original != nullptr) {
      CopySecurity(original->Get(), candidate);
    }
    name = std::move(candidate);
    return FileError::None;
  }
  return FileError::Refused;
}

}  // namespace

bool IsLinkShownAsItsFile(const std::string& path) {
  if (IsLink(path)) {
    return false;  // a link the system shows as one
  }
  Handle opened(OpenExisting(path, false));
  if (!opened.Valid()) {
    return false;
  }
  const std::string final = FinalPathOf(opened.Get());
  return !final.empty() && !NamesItself(path, final);
}

bool HeldUnderReplacementLock(HANDLE handle) {
  OVERLAPPED at{};
  at.Offset = kLockOffsetLow;
  at.OffsetHigh = kLockOffsetHigh;
  if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) == 0) {
    return true;  // held, or the lock cannot be tried: either way perhaps a running run's
  }
  UnlockFileEx(handle, 0, 1, 0, &at);
  return false;
}

FileError LockForReplacement(const std::string& path, std::unique_ptr<LockedFile>& file) {
  file.reset();
  HANDLE handle = CreateFileW(Wide(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return ErrorOf(GetLastError());
  }
  Handle owned(handle);
  BY_HANDLE_FILE_INFORMATION info{};
  if (KindOfOpen(handle, info) != EntryKind::File) {
    return FileError::NotAFile;
  }
  const std::string name = OwnName(path, handle);
  if (name.empty()) {
    return FileError::Refused;
  }
  // Such a file is passed over before anything is made beside it.
  if (HeldWithoutDeleteSharing(name)) {
    return FileError::HeldOpen;
  }
  OVERLAPPED at{};
  at.Offset = kLockOffsetLow;
  at.OffsetHigh = kLockOffsetHigh;
  if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) == 0) {
    return GetLastError() == ERROR_LOCK_VIOLATION ? FileError::InUse : FileError::Refused;
  }
  // The own name must still be the file locked, and no link: compare the identities.
  Handle again(OpenExisting(name, false));
  BY_HANDLE_FILE_INFORMATION now{};
  if (IsLink(name) || !again.Valid() || KindOfOpen(again.Get(), now) != EntryKind::File ||
      !(IdentityFrom(now) == IdentityFrom(info))) {
    UnlockFileEx(handle, 0, 1, 0, &at);
    return FileError::Moved;
  }
  // Windows refuses to open a read-only file for writing: such a file is not replaced.
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
    UnlockFileEx(handle, 0, 1, 0, &at);
    return FileError::NotWritable;
  }
  owned.Release();
  file = std::make_unique<Win32LockedFile>(handle, name, info.dwFileAttributes, IdentityFrom(info));
  return FileError::None;
}

FileError WriteReplacement(const LockedFile& original, const std::string& beside,
                           std::string_view bytes, std::string& name) {
  const auto* locked = dynamic_cast<const Win32LockedFile*>(&original);
  BY_HANDLE_FILE_INFORMATION info{};
  DWORD attributes = FILE_ATTRIBUTE_NORMAL;
  if (locked != nullptr && GetFileInformationByHandle(locked->Get(), &info) != 0) {
    attributes = info.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE |
                                          FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    if (attributes == 0) {
      attributes = FILE_ATTRIBUTE_NORMAL;
    }
  }
  return WriteTemporary(locked, beside, bytes, attributes, name);
}

FileError LinkTemporary(const LockedFile& original, const std::string& path, std::string_view bytes,
                        std::string& name) {
  const std::string folder = FolderOf(path);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = NextTemporaryName(folder);
    if (CreateHardLinkW(Wide(candidate).c_str(), Wide(path).c_str(), nullptr) != 0) {
      name = std::move(candidate);
      return FileError::None;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
      continue;
    }
    // FAT and network volumes without hard links: a copy of the content.
    return WriteReplacement(original, path, bytes, name);
  }
  return FileError::Refused;
}

FileError RenameOver(const std::string& from, const std::string& to) {
  const std::wstring source = Wide(from);
  const std::wstring target = Wide(to);
  if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0) {
    return FileError::None;
  }
  DWORD error = GetLastError();
  if (error == ERROR_ACCESS_DENIED && LetGoOfLocked(to)) {
    if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0) {
      return FileError::None;
    }
    error = GetLastError();
  }
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return FileError::IsAFolder;
  }
  // NTFS and FAT take names of at most 255 UTF-16 units.
  const std::size_t nameStart = target.find_last_of(L"\\/");
  if (target.size() - (nameStart == std::wstring::npos ? 0 : nameStart + 1) > 255) {
    return FileError::NameTooLong;
  }
  // A file that another program holds open cannot be replaced: in use by that program (a
  // read-only one is refused for its attribute).
  return error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
                 (attributes & FILE_ATTRIBUTE_READONLY) == 0
             ? FileError::HeldOpen
             : ErrorOf(error);
}

}  // namespace shared::fs::win32
