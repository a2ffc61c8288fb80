/*
 * Resolves the listed paths to file identities once, in the constructor, so that later questions
 * examine no listed path again. Holds tries the picked files first, then each folder that holds
 * the file.
 */
#include "hrefwise/setup/listed_places.h"

#include <optional>

namespace hrefwise::setup {

PlaceCheck::PlaceCheck(shared::fs::FileSystem& files, const ListedPlaces& places) : files_(files) {
  for (const std::string& path : places.Files()) {
    const std::optional<shared::fs::FileInfo> info = files.Examine(path);
    if (info && info->kind == shared::fs::EntryKind::File && info->identity.Known()) {
      pickedFiles_.insert(info->identity);
    }
  }
  for (const ListedFolder& folder : places.Folders()) {
    const std::optional<shared::fs::FileInfo> info = files.Examine(folder.path);
    if (info && info->kind == shared::fs::EntryKind::Folder && info->identity.Known()) {
      // A folder listed twice keeps its subfolders in either order: false, then true, gives true.
      folders_[info->identity] |= folder.withSubfolders;
    }
  }
}

bool PlaceCheck::Holds(const std::string& ownName, const shared::fs::FileIdentity& identity) const {
  if (identity.Known() && pickedFiles_.contains(identity)) {
    return true;
  }
  const std::vector<shared::fs::FileIdentity> holding = files_.FoldersHolding(ownName);
  for (std::size_t level = 0; level < holding.size(); ++level) {
    const auto found = folders_.find(holding[level]);
    // Level 0 is the folder directly holding the file; above it, only folders listed with
    // subfolders count.
    if (found != folders_.end() && (level == 0 || found->second)) {
      return true;
    }
  }
  return false;
}

}  // namespace hrefwise::setup
