// The listing of a folder over Win32: the entries of the open folder with the file index
// of each (GetFileInformationByHandleEx's directory records), so that a file listed under
// two names, or beside a link to it, is known as one file without opening every entry.
#include <windows.h>

#include <string_view>
#include <vector>

#include "shared/fs/long_path_win32.h"
#include "shared/fs/win32_file_io.h"
#include "shared/text/wide_text.h"

namespace shared::fs::win32 {
namespace {

// A reparse point that is a symbolic link or a junction: walks do not enter it. Other
// reparse points (a folder kept in a cloud, a deduplicated file) are the folders and files
// they stand for. Wine shows a Unix link to a folder as a reparse point without a tag,
// which no Windows volume holds.
bool IsLink(DWORD attributes, DWORD reparseTag) {
  return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
         (reparseTag == IO_REPARSE_TAG_SYMLINK || reparseTag == IO_REPARSE_TAG_MOUNT_POINT ||
          reparseTag == 0);
}

// The entry of `folder` that a directory record describes; `volume` is the folder's.
FolderEntry EntryOf(const std::string& folder, const FILE_ID_BOTH_DIR_INFO& record, DWORD volume) {
  const std::u16string_view name(reinterpret_cast<const char16_t*>(record.FileName),
                                 record.FileNameLength / sizeof(WCHAR));
  FolderEntry entry{shared::text::NarrowName(name), EntryKind::File,
                    FileIdentity{volume, static_cast<std::uint64_t>(record.FileId.QuadPart)}};
  const DWORD attributes = record.FileAttributes;
  // A reparse point's record holds its tag where the size of its extended attributes
  // would be.
  if (IsLink(attributes, record.EaSize)) {
    // What the link leads to, and so its identity, is told by opening it: a link to a
    // file counts as that file (as opening it would), a dangling one as Other.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      entry.kind = EntryKind::FolderLink;
    }
    std::string path = folder;
    if (!path.empty() && kNativeSeparators.find(path.back()) == std::string::npos) {
      path += '\\';
    }
    Handle target(OpenExisting(path + entry.name, false));
    BY_HANDLE_FILE_INFORMATION info{};
    const EntryKind kind = target.Valid() ? KindOfOpen(target.Get(), info) : EntryKind::Other;
    entry.identity = kind == EntryKind::Other ? FileIdentity{} : IdentityFrom(info);
    if (entry.kind != EntryKind::FolderLink) {
      entry.kind = kind == EntryKind::File ? EntryKind::File : EntryKind::Other;
    }
  } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    entry.kind = EntryKind::Folder;
  } else if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) {
    entry.kind = EntryKind::Other;
  }
  return entry;
}

}  // namespace

std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder) {
  Handle handle(CreateFileW(WidePath(folder).c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                            kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                            nullptr));
  BY_HANDLE_FILE_INFORMATION own{};
  if (!handle.Valid() || KindOfOpen(handle.Get(), own) != EntryKind::Folder) {
    return std::nullopt;
  }
  // Records are aligned to eight bytes; 64 KiB holds some hundreds of them per call.
  std::vector<std::uint64_t> buffer(8192);
  const auto size = static_cast<DWORD>(buffer.size() * sizeof(std::uint64_t));
  std::vector<FolderEntry> entries;
  FILE_INFO_BY_HANDLE_CLASS kind = FileIdBothDirectoryRestartInfo;
  for (;;) {
    if (GetFileInformationByHandleEx(handle.Get(), kind, buffer.data(), size) == 0) {
      if (GetLastError() == ERROR_NO_MORE_FILES) {
        return entries;  // (the root of an empty drive has not even "." and "..")
      }
      return std::nullopt;
    }
    kind = FileIdBothDirectoryInfo;
    const auto* at = reinterpret_cast<const unsigned char*>(buffer.data());
    for (;;) {
      const auto& record = *reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(at);
      const std::wstring_view name(record.FileName, record.FileNameLength / sizeof(WCHAR));
      if (name != L"." && name != L"..") {
        entries.push_back(EntryOf(folder, record, own.dwVolumeSerialNumber));
      }
      if (record.NextEntryOffset == 0) {
        break;
      }
      at += record.NextEntryOffset;
    }
  }
}

}  // namespace shared::fs::win32
