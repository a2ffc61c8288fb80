// Putting a new text in the place of a locked file without ever leaving its name empty.
//
// The new text is written completely to a temporary file beside it, with the original's
// owner, group and permission bits. With a backup, the original then gets the backup name
// as a hard link made there directly when the name is free, or else a second, temporary
// name (a hard link, or a copy where the file system has none) that is renamed over the
// backup name, so that an older backup is replaced in one step; last, the temporary file
// is renamed over the file's name. A kill between any two steps leaves the
// name holding the original or the new text, and once the backup is renamed it holds the
// original; what is left is at most a temporary file, which a later run removes.
//
// Every name used is the locked file's own (LockedFile::Name): a page reached through a
// symbolic link is replaced where the link leads, its backup beside it, and the link
// itself stays a link.
#pragma once

#include <string>
#include <string_view>

#include "shared/fs/file_system.h"

namespace hrefwise::rewrite {

enum class ReplaceResult {
  Replaced,
  WriteFailed,           // writing the content failed (a full disk, a device error): fatal
  OwnerNotKept,          // the new file could not be given the original's owner
  NotWritable,           // this process may not write the file
  FolderRefused,         // a temporary file could not be made, linked or renamed
  BackupNameTooLong,     // the backup name is longer than the file system takes
  BackupNameIsAFolder,   // a folder (or a link to one) holds the backup name
  BackupNameIsAnothers,  // the backup name leads to the backup of a file spelled otherwise
  Moved,                 // the name no longer leads to the locked file
  HeldOpen,              // another program holds the file open, so its name cannot be taken
};

// Replaces the file locked as `original` and holding `originalBytes` by `newBytes`;
// keeps the original under its backup name (BackupName) when `keepBackup`. On any result
// but Replaced the file and its backup name are as they were, and no temporary file stays.
ReplaceResult ReplaceFile(shared::fs::FileSystem& files, const shared::fs::LockedFile& original,
                          std::string_view originalBytes, std::string_view newBytes,
                          bool keepBackup);

}  // namespace hrefwise::rewrite
