// Depth-first walks of folder trees, of any depth, at a cost that grows with the number
// of folders and the length of their names, never with their depth times their number.
//
// The walk holds folders open (FileSystem::OpenFolder...) instead of naming them by their
// whole paths: it lists a folder and enters its subfolders through the open folder, and
// climbs back through ".." entries, each checked to be the folder it left (device and
// inode); where a folder was moved meanwhile it is looked up by its path again, and
// checked the same way. At most kMaxOpenFolders folders are held open at a time, however
// deep the tree. The path of the folder being walked is one text, grown and cut as the
// walk goes down and up. Subfolders are entered only as real folders, never through a
// symbolic link, so a walk stays in its tree and ends; and a folder that the walk is
// already inside (by its identity) is not entered again, wherever a system shows it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "shared/fs/file_system.h"

namespace shared::fs {

inline constexpr std::size_t kMaxOpenFolders = 16;

class FolderWalkVisitor {
 public:
  virtual ~FolderWalkVisitor() = default;

  // One folder, in walk order: a folder before its subfolders, and each subfolder with
  // everything below it before the next. `path` is the folder's path; `entries` its
  // listing, or std::nullopt when it could not be reached or listed. Puts into
  // `subfolders` (empty on entry) the names of its subfolders to walk next, in that
  // order. False ends the walk at once.
  virtual bool VisitFolder(const std::string& path, std::optional<std::vector<FolderEntry>> entries,
                           std::vector<std::string>& subfolders) = 0;
};

// Walks `root` (a final symbolic link followed: the folder given is walked whatever leads
// to it) and the subfolders that the visitor names. A subfolder's path is its folder's
// path, `separator` unless that path already ends with it, and its name.
void WalkFolders(FileSystem& fs, const std::string& root, char separator,
                 FolderWalkVisitor& visitor);

}  // namespace shared::fs
