// The file system of the machine, over the wide-character Win32 file calls. Every path
// goes through WidePath, so names in any script and paths past MAX_PATH work. Files are
// opened with every sharing mode a reader can grant, so that a page open in an editor
// still reads; a file another program holds without sharing is a failure like any other.
#include <windows.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "shared/fs/file_system.h"
#include "shared/fs/long_path_win32.h"
#include "shared/fs/process.h"
#include "shared/fs/temporary_files.h"
#include "shared/fs/win32_file_io.h"
#include "shared/text/wide_text.h"

namespace shared::fs {

namespace win32 {

// Windows keeps no permission bits: the read-only attribute stands for a missing owner
// write bit, and the rest are what a POSIX system would show for such a file.
std::uint32_t ModeOf(DWORD attributes) {
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return 0755;
  }
  return (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0644;
}

// Opens what `path` names, following a final link, for reading its attributes (and its
// data when `read`); folders open too (FILE_FLAG_BACKUP_SEMANTICS), so a caller can tell
// them.
HANDLE OpenExisting(const std::string& path, bool read) {
  return CreateFileW(WidePath(path).c_str(), read ? GENERIC_READ : FILE_READ_ATTRIBUTES, kShareAll,
                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool IsMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
         error == ERROR_INVALID_NAME || error == ERROR_BAD_NETPATH || error == ERROR_DIRECTORY;
}

// What an open handle is: File, Folder or Other (devices, pipes).
EntryKind KindOfOpen(HANDLE handle, BY_HANDLE_FILE_INFORMATION& info) {
  if (GetFileType(handle) != FILE_TYPE_DISK || GetFileInformationByHandle(handle, &info) == 0) {
    return EntryKind::Other;
  }
  return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::Folder
                                                                 : EntryKind::File;
}

// The volume's serial number and the file's index: the file's identity on Windows.
FileIdentity IdentityFrom(const BY_HANDLE_FILE_INFORMATION& info) {
  return FileIdentity{info.dwVolumeSerialNumber,
                      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

std::string FinalPathOf(HANDLE handle) {
  constexpr DWORD kForm = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
  const DWORD needed = GetFinalPathNameByHandleW(handle, nullptr, 0, kForm);
  if (needed == 0) {
    return {};
  }
  std::wstring final(needed, L'\0');
  const DWORD length = GetFinalPathNameByHandleW(handle, final.data(), needed, kForm);
  if (length == 0 || length >= needed) {
    return {};
  }
  return shared::text::NarrowName(std::u16string(final.begin(), final.begin() + length));
}

std::uint64_t SizeOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

bool WriteAll(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    // WriteFile takes a 32-bit count; a gigabyte at a time keeps well inside it.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (WriteFile(handle, bytes.data(), chunk, &written, nullptr) == 0 || written == 0) {
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

ReadStatus ReadOpen(HANDLE handle, std::string& bytes, std::uint64_t maxSize, FileInfo& info) {
  BY_HANDLE_FILE_INFORMATION seen{};
  const EntryKind kind = KindOfOpen(handle, seen);
  if (kind != EntryKind::File) {
    return ReadStatus::NotAFile;
  }
  const std::uint64_t size = SizeOf(seen);
  if (size > maxSize) {
    return ReadStatus::TooLarge;
  }
  // Read to the end, not to the size seen: the file may change meanwhile. Growing past
  // the limit is refused like a file that was too large from the start.
  bytes.resize(static_cast<std::size_t>(size) + 1);
  std::size_t done = 0;
  for (;;) {
    if (done == bytes.size()) {
      if (done > maxSize) {
        return ReadStatus::TooLarge;
      }
      bytes.resize(done + 65536);
    }
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD got = 0;
    if (::ReadFile(handle, bytes.data() + done, want, &got, nullptr) == 0) {
      return ReadStatus::Failed;
    }
    if (got == 0) {
      break;
    }
    done += got;
  }
  if (done > maxSize) {
    return ReadStatus::TooLarge;
  }
  bytes.resize(done);
  info = FileInfo{EntryKind::File, static_cast<std::uint64_t>(done), ModeOf(seen.dwFileAttributes),
                  IdentityFrom(seen)};
  return ReadStatus::Ok;
}

ReadStatus ReadOpenInPieces(HANDLE handle, std::uint64_t maxSize,
                            const std::function<void(std::string_view)>& take) {
  BY_HANDLE_FILE_INFORMATION seen{};
  if (KindOfOpen(handle, seen) != EntryKind::File) {
    return ReadStatus::NotAFile;
  }
  if (SizeOf(seen) > maxSize) {
    return ReadStatus::TooLarge;
  }
  // Read to the end, not to the size seen, as ReadOpen does; the pieces are those of
  // the POSIX twin.
  constexpr DWORD kPiece = DWORD{1} << 18;
  const auto piece = std::make_unique<char[]>(kPiece);
  std::uint64_t done = 0;
  for (;;) {
    DWORD got = 0;
    if (::ReadFile(handle, piece.get(), kPiece, &got, nullptr) == 0) {
      return ReadStatus::Failed;
    }
    if (got == 0) {
      return ReadStatus::Ok;
    }
    done += got;
    if (done > maxSize) {
      return ReadStatus::TooLarge;
    }
    take(std::string_view(piece.get(), got));
  }
}

}  // namespace win32

namespace {

using namespace win32;

// Whether the temporary file at `path` was made before the process now running as `pid`
// started, and so by an earlier process of that number. Both its creation and its last
// write must come before that start: NTFS may give a name made again soon after another of
// the same name went the old one's creation time, never its write time. And it must not be
// held under a replacement's lock: a running replacement's second name of the file it
// replaces has that file's old times, and the lock the replacement holds on it. A file
// being written (opened with no sharing) cannot be opened, and stays.
bool MadeBeforeProcess(const std::string& path, std::int64_t pid) {
  Handle file(OpenExisting(path, true));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!file.Valid() || KindOfOpen(file.Get(), info) != EntryKind::File) {
    return false;
  }
  const auto value = [](const FILETIME& time) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                                     time.dwLowDateTime);
  };
  const std::int64_t newest = std::max(value(info.ftCreationTime), value(info.ftLastWriteTime));
  return ProcessStartedAfter(pid, newest) && !HeldUnderReplacementLock(file.Get());
}

class RealFileSystemImpl final : public FileSystem {
 public:
  std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder) override {
    return win32::ListFolder(folder);
  }

  std::optional<FileInfo> Examine(const std::string& path) override {
    Handle handle(OpenExisting(path, false));
    if (!handle.Valid()) {
      return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const EntryKind kind = KindOfOpen(handle.Get(), info);
    if (kind == EntryKind::Other) {
      return FileInfo{EntryKind::Other, 0, 0};
    }
    return FileInfo{kind, kind == EntryKind::File ? SizeOf(info) : 0, ModeOf(info.dwFileAttributes),
                    IdentityFrom(info)};
  }

  std::optional<std::string> SpellingOf(const std::string& path) override {
    const std::size_t cut = path.find_last_of(kNativeSeparators);
    std::string wanted = cut == std::string::npos ? path : path.substr(cut + 1);
    if (wanted.empty() || wanted == "." || wanted == ".." ||
        wanted.find_first_of("*?") != std::string::npos) {
      return FileSystem::SpellingOf(path);
    }
    // A search for a name without wildcards finds the entries that the name leads to: the
    // one spelled so where the folder holds it, else those that differ from it in case.
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileExW(WidePath(path).c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
      return std::nullopt;
    }
    std::optional<std::string> spelling;
    do {
      const std::wstring_view name(found.cFileName);
      std::string narrow = shared::text::NarrowName(std::u16string(name.begin(), name.end()));
      if (narrow == wanted || !spelling) {
        spelling = std::move(narrow);
      }
    } while (*spelling != wanted && FindNextFileW(search, &found) != 0);
    FindClose(search);
    return spelling;
  }

  std::vector<FileIdentity> FoldersHolding(const std::string& path) override {
    // The folder's final path has every link resolved and no "." or "..", so the folders
    // above it are the ones its text names.
    const std::string folder = FolderOf(path);
    std::string at;
    {
      Handle handle(OpenExisting(folder.empty() ? std::string(".") : folder, false));
      if (!handle.Valid()) {
        return {};
      }
      at = FinalPathOf(handle.Get());
    }
    std::vector<FileIdentity> folders;
    while (!at.empty()) {
      Handle handle(OpenExisting(at, false));
      BY_HANDLE_FILE_INFORMATION info{};
      if (!handle.Valid() || KindOfOpen(handle.Get(), info) != EntryKind::Folder) {
        break;  // past the root ("\\?\C:\" is the last that opens)
      }
      folders.push_back(IdentityFrom(info));
      while (!at.empty() && kNativeSeparators.find(at.back()) != std::string::npos) {
        at.pop_back();
      }
      const std::size_t last = at.find_last_of(kNativeSeparators);
      at.resize(last == std::string::npos ? 0 : last + 1);
    }
    return folders;
  }

  ReadStatus ReadFile(const std::string& path, std::string& bytes, std::uint64_t maxSize) override {
    FileInfo info;
    return ReadFileAndInfo(path, bytes, maxSize, info);
  }

  ReadStatus ReadFileAndInfo(const std::string& path, std::string& bytes, std::uint64_t maxSize,
                             FileInfo& info) override {
    bytes.clear();
    Handle handle(OpenExisting(path, true));
    if (!handle.Valid()) {
      const DWORD error = GetLastError();
      if (IsMissing(error)) {
        return ReadStatus::NotFound;
      }
      return ReadStatus::Failed;
    }
    const ReadStatus status = ReadOpen(handle.Get(), bytes, maxSize, info);
    if (status != ReadStatus::Ok) {
      bytes.clear();
    }
    return status;
  }

  ReadStatus ReadFileInPieces(const std::string& path, std::uint64_t maxSize,
                              const std::function<void(std::string_view)>& take) override {
    Handle handle(OpenExisting(path, true));
    if (!handle.Valid()) {
      return IsMissing(GetLastError()) ? ReadStatus::NotFound : ReadStatus::Failed;
    }
    return ReadOpenInPieces(handle.Get(), maxSize, take);
  }

  bool WriteNewFile(const std::string& path, std::string_view bytes, std::uint32_t mode) override {
    const std::wstring wide = WidePath(path);
    const DWORD attributes = (mode & 0200) == 0 ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
    // CREATE_NEW: a file already there is never touched. No sharing while it is written.
    Handle handle(
        CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr));
    if (!handle.Valid()) {
      return false;
    }
    bool ok = WriteAll(handle.Get(), bytes);
    ok = handle.Close() && ok;
    if (!ok) {
      const DWORD saved = GetLastError();
      SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(wide.c_str());
      SetLastError(saved);
    }
    return ok;
  }

  bool Rename(const std::string& from, const std::string& to) override {
    // Names that are one file already (a hard link, or a link to `to`, which a rename
    // would turn into a link to itself): the name `from` goes, and the file stays.
    const std::optional<FileInfo> before = Examine(from);
    const std::optional<FileInfo> at = before ? Examine(to) : std::nullopt;
    if (at && before->identity.Known() && at->identity == before->identity) {
      return Delete(from);
    }
    // Through the replacement's rename, which lets go of a file this process holds
    // locked at `to` (Windows renames over no open file).
    if (win32::RenameOver(from, to) != FileError::None) {
      return false;
    }
    // Where both names were one file (a backup made as a hard link, left so by a run that
    // ended before its rename), some file systems move nothing and keep both names, as
    // POSIX does: the name `from` is then removed, since `to` holds the very same file.
    const std::optional<FileInfo> left = Examine(from);
    if (!left) {
      return true;
    }
    const std::optional<FileInfo> target = Examine(to);
    if (target && left->identity.Known() && target->identity == left->identity) {
      return Delete(from);
    }
    return true;  // another file took the name meanwhile: it is not ours to remove
  }

  bool Delete(const std::string& path) override {
    // Wine shows a Unix link to a file as that file, and its DeleteFileW then removes the
    // file the link leads to, not the link: such a name is left as it is. (A link of
    // Windows' own is a reparse point, which DeleteFileW removes as the link.)
    if (win32::IsLinkShownAsItsFile(path)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return false;
    }
    // DeleteFileW refuses folders.
    return DeleteFileW(WidePath(path).c_str()) != 0;
  }

  FileError LockForReplacement(const std::string& path,
                               std::unique_ptr<LockedFile>& file) override {
    return win32::LockForReplacement(path, file);
  }
  FileError WriteReplacement(const LockedFile& original, const std::string& beside,
                             std::string_view bytes, std::string& name) override {
    return win32::WriteReplacement(original, beside, bytes, name);
  }
  FileError LinkTemporary(const LockedFile& original, const std::string& path,
                          std::string_view bytes, std::string& name) override {
    return win32::LinkTemporary(original, path, bytes, name);
  }
  FileError RenameOver(const std::string& from, const std::string& to) override {
    return win32::RenameOver(from, to);
  }

  bool TemporaryFileLeftOver(const std::string& path, std::int64_t pid) override {
    return ProcessHasEnded(pid) || MadeBeforeProcess(path, pid);
  }
};

}  // namespace

FileSystem& RealFileSystem() {
  static RealFileSystemImpl instance;
  return instance;
}

}  // namespace shared::fs
