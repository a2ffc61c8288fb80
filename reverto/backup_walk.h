// Reverto's walk: restores or deletes the backups that Hrefwise leaves beside the files it
// rewrites (the file's full name with ".bak" appended).
//
// A folder's own entries are handled in listing order before any of its subfolders; the
// subfolders follow depth-first, also in listing order. Folders are never backups,
// whatever their name, and symbolic links to folders are neither handled nor entered, so
// a walk never leaves the chosen tree and never loops. The walk keeps its own stack of
// folders, so trees of any depth and folders with any number of subfolders are walked
// completely. All disk access goes through the given FileSystem.
#pragma once

#include <cstdint>
#include <string>

#include "shared/fs/file_system.h"

namespace reverto {

// What ProcessBackups reports.
inline constexpr int kWalkFinished = 0;
inline constexpr int kWalkFailed = 255;

// The backups handled in the current run, over the whole tree. The caller sets it to 0
// before a run and reads it afterwards. A backup counts once its deletion or its move
// back succeeded (or, restoring, when there was nothing to move: see below).
inline std::int32_t ProcessedBackupCount = 0;

// Walks `folder` (and, with `includeSubfolders`, every folder below it) and handles each
// file whose extension, the text after the last '.' of its name, equals
// `backupExtension` without regard to ASCII letter case. An empty extension stands for
// names without a '.'; an extension typed with its dot (".bak") matches nothing.
//
// Delete mode deletes each backup. Restore mode moves each backup onto its name up to
// the last '.', replacing the file there in one rename, so the repaired file stays in
// place until the backup has taken its name. A backup whose name has no '.' or nothing
// before it (".bak") has no file to go back to: it is left as it is and counted.
//
// Returns kWalkFinished, also for a folder that does not exist (nothing is counted then),
// or kWalkFailed at once, with the rest of the tree untouched, when a folder that exists
// cannot be listed or a backup cannot be deleted or moved (that backup is not counted).
int ProcessBackups(shared::fs::FileSystem& fs, const std::string& folder,
                   const std::string& backupExtension, bool includeSubfolders, bool deleteMode);

}  // namespace reverto
