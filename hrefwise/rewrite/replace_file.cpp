#include "hrefwise/rewrite/replace_file.h"

#include <optional>

namespace hrefwise::rewrite {
namespace {

using shared::fs::FileError;

// What a failed step of writing or linking a temporary file means for the run.
ReplaceResult OfTemporaryError(FileError error) {
  switch (error) {
    case FileError::NoSpace:
    case FileError::IoError:
      return ReplaceResult::WriteFailed;
    case FileError::OwnerNotKept:
      return ReplaceResult::OwnerNotKept;
    case FileError::Moved:
      return ReplaceResult::Moved;
    default:
      return ReplaceResult::FolderRefused;
  }
}

}  // namespace

ReplaceResult ReplaceFile(shared::fs::FileSystem& files, const shared::fs::LockedFile& original,
                          const std::string& path, std::string_view originalBytes,
                          std::string_view newBytes, const std::string* backup) {
  if (backup != nullptr) {
    // A rename would put the backup in the place of a link to a folder; a folder itself
    // refuses it. Either way it is not a backup name that can be used.
    const std::optional<shared::fs::FileInfo> taken = files.Examine(*backup);
    if (taken && taken->kind == shared::fs::EntryKind::Folder) {
      return ReplaceResult::BackupNameIsAFolder;
    }
  }
  std::string temporary;
  FileError error = files.WriteReplacement(original, path, newBytes, temporary);
  if (error != FileError::None) {
    return OfTemporaryError(error);
  }
  if (backup != nullptr) {
    std::string second;
    error = files.LinkTemporary(original, path, originalBytes, second);
    if (error != FileError::None) {
      files.Delete(temporary);
      return OfTemporaryError(error);
    }
    error = files.RenameOver(second, *backup);
    if (error != FileError::None) {
      files.Delete(second);
      files.Delete(temporary);
      switch (error) {
        case FileError::NameTooLong:
          return ReplaceResult::BackupNameTooLong;
        case FileError::IsAFolder:
          return ReplaceResult::BackupNameIsAFolder;
        default:
          return ReplaceResult::FolderRefused;
      }
    }
  }
  if (files.RenameOver(temporary, path) != FileError::None) {
    // The backup, if made, holds the original, which also stays under its own name.
    files.Delete(temporary);
    return ReplaceResult::FolderRefused;
  }
  return ReplaceResult::Replaced;
}

}  // namespace hrefwise::rewrite
