#include "hrefwise/rewrite/replace_file.h"

#include <optional>

#include "hrefwise/rewrite/process_files.h"
#include "shared/fs/temporary_files.h"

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
    case FileError::NotWritable:
      return ReplaceResult::NotWritable;
    case FileError::Moved:
      return ReplaceResult::Moved;
    case FileError::HeldOpen:
      return ReplaceResult::HeldOpen;
    default:
      return ReplaceResult::FolderRefused;
  }
}

// Whether the taken backup name `backup` leads to the backup of another file than the
// locked `original`. Where names are matched without regard to letter case and a folder
// holds names that differ only in it (FileSystem::SpellingOf), "case.htm.bak" leads to
// "CASE.HTM.bak", the original of "CASE.HTM": replacing it would lose that file's original,
// and a restore would give it to the wrong file. An entry spelled otherwise is this file's
// only where the name it is the backup of leads to this very file (a path typed in other
// letters than the folder holds them, on a folder where case does not count).
bool BackupNameIsAnothers(shared::fs::FileSystem& files, const shared::fs::LockedFile& original,
                          const std::string& backup) {
  const std::optional<std::string> spelling = files.SpellingOf(backup);
  const std::size_t cut = backup.find_last_of(shared::fs::kNativeSeparators);
  const std::size_t nameStart = cut == std::string::npos ? 0 : cut + 1;
  if (!spelling || backup.compare(nameStart, std::string::npos, *spelling) == 0) {
    return false;
  }
  const std::size_t dot = spelling->rfind('.');
  if (dot == std::string::npos || dot == 0) {
    return true;
  }
  const std::optional<shared::fs::FileInfo> owner =
      files.Examine(backup.substr(0, nameStart) + spelling->substr(0, dot));
  return !owner || !owner->identity.Known() || !(owner->identity == original.Identity());
}

// Puts the original under the backup name: as a new hard link where the name is free (one
// step, the usual case), else as a second name (a link, or a copy) renamed over it.
ReplaceResult KeepBackup(shared::fs::FileSystem& files, const shared::fs::LockedFile& original,
                         const std::string& path, std::string_view originalBytes,
                         const std::string& backup) {
  FileError error = files.LinkNew(original, path, backup);
  switch (error) {
    case FileError::None:
      return ReplaceResult::Replaced;
    case FileError::NameTooLong:
      return ReplaceResult::BackupNameTooLong;
    case FileError::Moved:
      return ReplaceResult::Moved;
    case FileError::HeldOpen:
      return ReplaceResult::HeldOpen;
    case FileError::Exists:
    case FileError::NoHardLinks:
      break;
    default:
      return ReplaceResult::FolderRefused;
  }
  // A rename would put the backup in the place of a link to a folder; a folder itself
  // refuses it. Either way it is not a backup name that can be used.
  const std::optional<shared::fs::FileInfo> taken = files.Examine(backup);
  if (taken && taken->kind == shared::fs::EntryKind::Folder) {
    return ReplaceResult::BackupNameIsAFolder;
  }
  // The name may lead to the original already: as a second name of it (a run killed
  // after making the backup), or as a symbolic link to it. Either way the rename below
  // makes it a name of the file itself (a link is replaced as any file is; left alone,
  // it would show the new text once the new file takes the name, and the original would
  // be gone). Where the system takes both names for one file (a second name, or, under
  // Wine, a Unix link it shows as its file), the rename moves nothing and keeps both: the
  // backup name is then moved aside, the second name takes it, and the name aside goes.
  // Not a removal of the backup name first: Windows may keep a deleted name until the
  // file's last handle closes (ours is open, under its lock), and a rename onto it then
  // moves nothing again. The page itself keeps the original throughout.
  const bool leadsToOriginal =
      taken && taken->identity.Known() && taken->identity == original.Identity();
  if (taken && !leadsToOriginal && BackupNameIsAnothers(files, original, backup)) {
    return ReplaceResult::BackupNameIsAnothers;
  }
  std::string second;
  error = files.LinkTemporary(original, path, originalBytes, second);
  if (error != FileError::None) {
    return OfTemporaryError(error);
  }
  error = files.RenameOver(second, backup);
  if (error == FileError::None && leadsToOriginal && files.Examine(second)) {
    const std::string aside = shared::fs::NextTemporaryName(shared::fs::FolderOf(backup));
    error = files.RenameOver(backup, aside);
    if (error == FileError::None) {
      error = files.RenameOver(second, backup);
      files.Delete(aside);
    }
  }
  if (error != FileError::None) {
    files.Delete(second);
    switch (error) {
      case FileError::NameTooLong:
        return ReplaceResult::BackupNameTooLong;
      case FileError::IsAFolder:
        return ReplaceResult::BackupNameIsAFolder;
      case FileError::HeldOpen:
        return ReplaceResult::HeldOpen;
      default:
        return ReplaceResult::FolderRefused;
    }
  }
  return ReplaceResult::Replaced;
}

}  // namespace

ReplaceResult ReplaceFile(shared::fs::FileSystem& files, const shared::fs::LockedFile& original,
                          std::string_view originalBytes, std::string_view newBytes,
                          bool keepBackup) {
  const std::string& path = original.Name();
  std::string temporary;
  FileError error = files.WriteReplacement(original, path, newBytes, temporary);
  if (error != FileError::None) {
    return OfTemporaryError(error);
  }
  if (keepBackup) {
    const ReplaceResult kept = KeepBackup(files, original, path, originalBytes, BackupName(path));
    if (kept != ReplaceResult::Replaced) {
      files.Delete(temporary);
      return kept;
    }
    // The original lives on as the backup: exchanging the names puts the new text in
    // place in one step, and the temporary name, left with the original, is removed. (A
    // rename over the name would do as well, but some file systems then write the new
    // file out at once, each file a disk write of its own, for the case without backup.)
    error = files.ExchangeNames(temporary, path);
    if (error == FileError::None) {
      files.Delete(temporary);
      return ReplaceResult::Replaced;
    }
    if (error != FileError::Unsupported) {
      files.Delete(temporary);
      return error == FileError::HeldOpen ? ReplaceResult::HeldOpen : ReplaceResult::FolderRefused;
    }
  }
  error = files.RenameOver(temporary, path);
  if (error != FileError::None) {
    // The backup, if made, holds the original, which also stays under its own name.
    files.Delete(temporary);
    return error == FileError::HeldOpen ? ReplaceResult::HeldOpen : ReplaceResult::FolderRefused;
  }
  return ReplaceResult::Replaced;
}

}  // namespace hrefwise::rewrite
