// Reverto's walk: restores or deletes the backups that Hrefwise leaves beside the files it
// rewrites (the file's full name with ".bak" appended).
//
// A folder's own entries are handled in listing order before any of its subfolders; the
// subfolders follow depth-first, also in listing order. Only regular files, and symbolic
// links to regular files, are backups: folders never are, whatever their name, and pipes,
// devices and dangling links are left alone. Symbolic links to folders are neither
// handled nor entered, so a walk never leaves the chosen tree and never loops. The walk
// goes through open folders (shared/fs/folder_walk.h), so trees of any depth and folders
// with any number of subfolders are walked completely, at a cost that grows with the
// number of folders, not with their depth. All disk access goes through the given
// FileSystem.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shared/fs/file_system.h"

namespace reverto {

// What ProcessBackups reports.
inline constexpr int kWalkFinished = 0;
inline constexpr int kWalkFailed = 255;

// Why a backup or a folder was not handled.
inline constexpr std::string_view kCannotDeleteReason = "the backup cannot be deleted";
inline constexpr std::string_view kCannotRestoreReason = "the backup cannot be moved back";
inline constexpr std::string_view kCannotListReason = "the folder cannot be listed";
inline constexpr std::string_view kFileInUseReason = "its file is being rewritten by another run";
inline constexpr std::string_view kFileHeldOpenReason = "its file is in use by another program";
inline constexpr std::string_view kOtherFileReason =
    "its file's name leads to another file, spelled otherwise";

struct BackupFailure {
  std::string path;         // the backup, or the folder
  std::string_view reason;  // one of the reasons above
};

struct BackupWalkResult {
  int result = kWalkFinished;  // kWalkFailed when anything failed
  // The backups handled over the whole tree. A backup counts once its deletion or its
  // move back succeeded (or, restoring, when there was nothing to move: see below).
  std::int32_t processedBackupCount = 0;
  std::vector<BackupFailure> failures;  // in walk order
};

// Walks `folder` (and, with `includeSubfolders`, every folder below it) and handles each
// backup whose extension, the text after the last '.' of its name, equals
// `backupExtension` without regard to ASCII letter case. An empty extension stands for
// names without a '.'; an extension typed with its dot (".bak") matches nothing.
//
// Delete mode deletes each backup. Restore mode moves each backup onto its name up to
// the last '.', replacing the file there in one rename, so the repaired file stays in
// place until the backup has taken its name. A backup whose name has no '.' or nothing
// before it (".bak") has no file to go back to: it is left as it is and counted.
//
// A backup whose file (the name it goes back to) is locked by a run of Hrefwise that is
// rewriting it is passed over as a failure: that run made the backup as a second name of
// the original and renames its new text over the file next, so moving or deleting the
// backup then would lose the original. The lock is tested just before the backup is
// handled (not held: Windows refuses to rename over an open file).
//
// A backup that cannot be deleted or moved, or a folder that exists but cannot be
// listed, is a failure: it is named in the result, not counted, and the walk goes on
// with everything else; the result is then kWalkFailed. A folder that does not exist
// (or is no folder) has nothing to handle: for `folder` itself too, which the front ends
// check before they call.
BackupWalkResult ProcessBackups(shared::fs::FileSystem& fs, const std::string& folder,
                                const std::string& backupExtension, bool includeSubfolders,
                                bool deleteMode);

}  // namespace reverto
