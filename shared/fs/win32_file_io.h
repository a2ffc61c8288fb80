// The Win32 pieces shared by the real file system's files: real_file_system_win32.cpp
// (reading, writing), list_folder_win32.cpp (listing) and real_replacement_win32.cpp (the
// steps of a replacement). Internal to shared/fs; everything else goes through FileSystem.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/fs/file_system.h"

namespace shared::fs::win32 {

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (Valid()) {
      CloseHandle(handle_);
    }
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  // Gives the handle up without closing it.
  HANDLE Release() {
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return handle;
  }
  HANDLE Get() const { return handle_; }
  // Closes now and tells whether the system accepted the close (the last write's
  // errors can surface here).
  bool Close() {
    const bool ok = CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return ok;
  }

 private:
  HANDLE handle_;
};

// Readers grant every sharing mode, so that a page open in an editor still reads and
// can still be renamed over.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Windows keeps no permission bits: ModeOf makes them from the read-only attribute.
std::uint32_t ModeOf(DWORD attributes);
// Opens what `path` names, following a final link, for its attributes (and data when
// `read`); folders open too.
HANDLE OpenExisting(const std::string& path, bool read);
// Whether a failed open's error means that nothing is at the path.
bool IsMissing(DWORD error);
// File, Folder or Other (devices, pipes), filling `info`.
EntryKind KindOfOpen(HANDLE handle, BY_HANDLE_FILE_INFORMATION& info);
FileIdentity IdentityFrom(const BY_HANDLE_FILE_INFORMATION& info);
// The open file's path with every link resolved, in the system's literal form ("\\?\...");
// empty where it cannot be had.
std::string FinalPathOf(HANDLE handle);
std::uint64_t SizeOf(const BY_HANDLE_FILE_INFORMATION& info);
bool WriteAll(HANDLE handle, std::string_view bytes);
// The entries of `folder` (FileSystem::ListFolder), each with its identity.
std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder);
// Reads the open file to its end (FileSystem::ReadFile's rules).
ReadStatus ReadOpen(HANDLE handle, std::string& bytes, std::uint64_t maxSize, FileInfo& info);
// Reads the open file to its end in pieces (FileSystem::ReadFileInPieces's rules).
ReadStatus ReadOpenInPieces(HANDLE handle, std::uint64_t maxSize,
                            const std::function<void(std::string_view)>& take);

// Whether `path` is a link that the system shows as the file it leads to, with no reparse
// point (Wine shows a Unix link so): only the file's own name tells.
bool IsLinkShownAsItsFile(const std::string& path);

// Whether any process, this one too, holds the lock a replacement takes on the open file.
bool HeldUnderReplacementLock(HANDLE handle);

// The steps of a replacement, as FileSystem declares them.
FileError LockForReplacement(const std::string& path, std::unique_ptr<LockedFile>& file);
FileError WriteReplacement(const LockedFile& original, const std::string& beside,
                           std::string_view bytes, std::string& name);
FileError LinkTemporary(const LockedFile& original, const std::string& path, std::string_view bytes,
                        std::string& name);
FileError RenameOver(const std::string& from, const std::string& to);

}  // namespace shared::fs::win32
