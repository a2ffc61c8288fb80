// The list of files that a job works on, and the ways files get into it.
//
// A FileList holds full paths in list order; an entry's index is the number under which
// the scan, the review and the rewriting know that file, so entries never move except
// when entries before them are removed. The file list page shows exactly these entries
// in its list box: this class is the model, the list box only mirrors it.
//
// Two paths are the same entry when they are equal byte for byte after folding the
// ASCII letters A-Z to a-z (CompareFileNames). Lookups by path and by file name are
// indexed but give exactly the first match in list order, as a walk over the entries
// would. An entry may also carry the identity of the file it names (device and inode):
// the adds count two paths of one file as the same entry too, so that no file is
// rewritten twice in one job through two of its names.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "hrefwise/setup/folded_text_index.h"
#include "hrefwise/setup/listed_places.h"
#include "shared/fs/file_system.h"
#include "shared/text/path_style.h"

namespace hrefwise::setup {

// Byte-wise comparison of two texts after folding ASCII A-Z to a-z, as unsigned bytes; a
// text that is a prefix of the other is the smaller. Negative, zero or positive.
int CompareFileNames(std::string_view a, std::string_view b);

// Resolves ".." elements of `path` the way the duplicate test does: where a separator
// ('\\' or '/') is followed by ".." and then a separator or the end, the ".." and the
// element before it are removed; a ".." at the end leaves the trailing separator. Single
// "." elements stay. std::nullopt when a ".." has no earlier separator to climb to.
std::optional<std::string> ResolveParentElements(std::string_view path);

// The file name part of a path or URL: what follows its last '\\', or its last '/' when
// it has no '\\' (the `name` of SplitPath).
std::string_view FileNameOfPath(std::string_view path);

class FileList {
 public:
  FileList() = default;

  std::size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  const std::string& Entry(std::size_t index) const { return entries_[index]; }
  const std::vector<std::string>& Entries() const { return entries_; }

  // The index of the first of the first `n` entries that equals `path` (after its ".."
  // elements are resolved) under CompareFileNames, or -1. A path whose ".." climbs above
  // its first separator is never found.
  int FindInFileList(std::string_view path, std::size_t n) const;

  // The index of the first entry from `first` on whose file name equals the file name
  // of `text` without regard to ASCII letter case, or -1. An empty file name (a text
  // ending in a separator) matches nothing.
  int FindByFileName(std::string_view text, std::size_t first) const;

  // Every entry whose file name equals the file name of `text` without regard to ASCII
  // letter case, in list order (empty for an empty name or none).
  const std::vector<std::size_t>& EntriesNamed(std::string_view text) const;

  // The index of the first of the first `n` entries that names the file `identity`, or
  // -1; an unknown identity names no entry.
  int FindByIdentity(const shared::fs::FileIdentity& identity, std::size_t n) const;

  void Append(std::string path, shared::fs::FileIdentity identity = {});
  // Appends several entries in the given order (their identities unknown).
  void AppendBlock(std::vector<std::string> paths);
  // Removes the entries at `indices` (any order, duplicates ignored, out-of-range
  // indices ignored); the others keep their order.
  void RemoveEntries(std::vector<std::size_t> indices);
  // Removes every entry and forgets the places.
  void Clear();

  // The folders and files the adds were given (AddSelectedFiles, AddFolder), whether or
  // not they added entries; removing entries keeps them.
  const ListedPlaces& Places() const { return places_; }
  ListedPlaces& Places() { return places_; }

 private:
  void IndexEntry(std::size_t index);
  void RebuildIndex();

  std::vector<std::string> entries_;
  std::vector<shared::fs::FileIdentity> identities_;  // one per entry
  ListedPlaces places_;
  // Known identity -> first index holding it.
  std::unordered_map<shared::fs::FileIdentity, std::size_t, shared::fs::FileIdentityHash>
      byIdentity_;
  // Full path (folded) -> first index holding it, the text being that entry's path.
  FoldedTextIndex byPath_;
  // File name (folded) -> the number of its group in `nameGroups_`: every index holding
  // it, ascending, the text being the first one's file name.
  FoldedTextIndex byName_;
  std::vector<std::vector<std::size_t>> nameGroups_;
};

// What a long add reports and asks while it runs. The file list page repaints, keeps
// the horizontal extent and polls Esc through it. Every call comes on the thread that
// runs the add.
class AddObserver {
 public:
  virtual ~AddObserver() = default;
  // Asked after each file of a multiple selection and after each folder listing; true
  // stops the add (the page answers with PollEscape).
  virtual bool StopRequested() = 0;
  // An entry was appended from a file selection (index of the new entry).
  virtual void FileAdded(std::size_t /*index*/) {}
  // A folder's block was appended: `first` and `count` give the new entries (count may
  // be 0); `lastKeptPath` is the path of the last file the listing kept, added or not.
  // Not called for a folder that kept no files.
  virtual void FolderBlockAdded(std::size_t /*first*/, std::size_t /*count*/,
                                const std::string& /*lastKeptPath*/) {}
  // The folder `path` of a folder add could not be listed (no access, gone meanwhile):
  // its files and subfolders are not in the list.
  virtual void FolderNotListed(const std::string& /*path*/) {}
  // `path` was left out as the file that entry `listed` names under another path (the
  // same device and inode: a hard link, or a path through a symbolic link).
  virtual void SameFileLeftOut(const std::string& /*path*/, std::size_t /*listed*/) {}
};

// What the file-open dialog returned: one full path (names empty), or a folder and the
// names picked in it.
struct FileSelection {
  std::string first;
  std::vector<std::string> names;
};

// Reads the dialog's multiple-selection form: zero-terminated texts one after another,
// ended by an empty text. A buffer without its final terminators ends where it ends.
FileSelection ParseMultiSelection(std::string_view buffer);

// Adds the files of a selection that were not in the list before the call, in the given
// order. A multiple selection joins the folder and each name with the style's separator
// (none added when the folder ends with one) and asks StopRequested after each name. A
// file that `fs` tells to be one already in the list (or picked earlier in the
// selection) under another path is not added either. Each path picked is noted among the
// list's places (FileList::Places), added or not.
void AddSelectedFiles(FileList& list, shared::fs::FileSystem& fs, const FileSelection& selection,
                      shared::text::PathStyle style, AddObserver& observer);

// Adds the files of `folder` that were not in the list before this folder was listed,
// as one block sorted by CompareFileNames; with `includeSubfolders`, then each subfolder
// (in CompareFileNames order, depth first). A file that the listing tells to be one
// already in the list under another path (a folder added again through a link, a link
// beside its target), or one earlier in the block, is left out. Symbolic links to
// folders are never entered; links to files count as files; a folder that cannot be
// listed adds nothing. Returns true when the add was stopped (StopRequested after a
// folder listing): that folder's block is still added and no further folder is listed.
// The cost grows with the number of folders and the length of the paths added, not with
// the depth of the tree (shared/fs/folder_walk.h). The folder is noted among the list's
// places, with `includeSubfolders`.
bool AddFolder(FileList& list, shared::fs::FileSystem& fs, bool includeSubfolders,
               const std::string& folder, shared::text::PathStyle style, AddObserver& observer);

}  // namespace hrefwise::setup
