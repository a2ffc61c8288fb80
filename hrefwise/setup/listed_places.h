// The places the user put in the file list (the folders added, each with or without its
// subfolders, and the files picked one by one), and whether a file lies in them.
//
// Processing writes through a listed name that is a symbolic link, to the file it leads
// to. That is safe only where the user chose that file: in a listed folder (where Reverto
// of that folder also finds its backup) or as a file picked by itself. "In" is told by the
// identities of the folders that really hold the file, every link followed, never by the
// text of paths: a folder listed through a link holds what its target holds, and a folder
// whose name merely begins with a listed one's is not inside it.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "shared/fs/file_system.h"

namespace hrefwise::setup {

struct ListedFolder {
  std::string path;
  bool withSubfolders = true;
};

class ListedPlaces {
 public:
  void AddFolder(std::string path, bool withSubfolders) {
    folders_.push_back({std::move(path), withSubfolders});
  }
  void AddFile(std::string path) { files_.push_back(std::move(path)); }
  void Clear() {
    folders_.clear();
    files_.clear();
  }
  const std::vector<ListedFolder>& Folders() const { return folders_; }
  const std::vector<std::string>& Files() const { return files_; }

 private:
  std::vector<ListedFolder> folders_;
  std::vector<std::string> files_;
};

// The places of a list as the file system shows them when the check is made (each place
// examined once, links followed). Holds may be called from several threads at once when
// the file system allows that.
class PlaceCheck {
 public:
  PlaceCheck(shared::fs::FileSystem& files, const ListedPlaces& places);

  // Whether the regular file at `ownName` (its own name, not a link), of `identity`, is a
  // picked file, lies directly in a listed folder, or lies anywhere below a listed folder
  // whose subfolders are included. A file whose folders cannot be told is not held.
  bool Holds(const std::string& ownName, const shared::fs::FileIdentity& identity) const;

 private:
  shared::fs::FileSystem& files_;
  std::unordered_set<shared::fs::FileIdentity, shared::fs::FileIdentityHash> pickedFiles_;
  // A listed folder -> whether it was listed with its subfolders (once would do).
  std::unordered_map<shared::fs::FileIdentity, bool, shared::fs::FileIdentityHash> folders_;
};

}  // namespace hrefwise::setup
