#include "reverto/backup_walk.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "shared/text/split_path.h"

namespace reverto {

namespace {

using shared::fs::EntryKind;
using shared::fs::FileSystem;

bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    if (fold(static_cast<unsigned char>(a[i])) != fold(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// The folder text followed by a separator unless it already ends with one (the root "/").
std::string FolderPrefix(const std::string& folder) {
  return !folder.empty() && folder.back() == '/' ? folder : folder + '/';
}

// The extension of an entry name. A name can hold a '\' on this system; the leading '/'
// makes SplitPath take the whole entry as the file name, so that the extension is the
// text after the name's last '.', as the target name is cut at that '.'.
std::string ExtensionOf(const std::string& entryName) {
  return shared::text::SplitPath("/" + entryName, shared::text::PathStyle::Posix).ext;
}

void CountOne() {
  if (ProcessedBackupCount < std::numeric_limits<std::int32_t>::max()) {
    ++ProcessedBackupCount;
  }
}

class BackupWalk {
 public:
  BackupWalk(FileSystem& fs, const std::string& extension, bool includeSubfolders, bool deleteMode)
      : fs_(fs),
        extension_(extension),
        includeSubfolders_(includeSubfolders),
        deleteMode_(deleteMode) {}

  int Run(const std::string& folder) {
    // One level per folder being walked: the length of its path within `path` and the
    // subfolders still to visit. Only the deepest path is kept, so memory grows with the
    // depth, not with its square.
    struct Level {
      std::size_t pathLength;
      std::vector<std::string> subfolders;
      std::size_t next = 0;
    };
    std::string path = folder;
    std::vector<Level> stack;
    stack.push_back({path.size(), {}, 0});
    if (!HandleFolder(path, stack.back().subfolders)) {
      return kWalkFailed;
    }
    while (!stack.empty()) {
      Level& top = stack.back();
      path.resize(top.pathLength);
      if (top.next == top.subfolders.size()) {
        stack.pop_back();
        continue;
      }
      if (path.empty() || path.back() != '/') {
        path += '/';
      }
      path += top.subfolders[top.next++];
      Level child{path.size(), {}, 0};
      if (!HandleFolder(path, child.subfolders)) {
        return kWalkFailed;
      }
      stack.push_back(std::move(child));
    }
    return kWalkFinished;
  }

 private:
  // Handles the backups of one folder and gathers its subfolders (when they are
  // included). False when the walk must fail.
  bool HandleFolder(const std::string& folder, std::vector<std::string>& subfolders) {
    std::optional<std::vector<shared::fs::FolderEntry>> entries = fs_.ListFolder(folder);
    if (!entries) {
      // A folder that is not there (or is no folder) has nothing to handle; one that is
      // there but cannot be read would hide its backups from the count.
      const std::optional<shared::fs::FileInfo> info = fs_.Examine(folder);
      return !(info && info->kind == EntryKind::Folder);
    }
    const std::string prefix = FolderPrefix(folder);
    for (const shared::fs::FolderEntry& entry : *entries) {
      switch (entry.kind) {
        case EntryKind::Folder:
          if (includeSubfolders_) {
            subfolders.push_back(entry.name);
          }
          break;
        case EntryKind::FolderLink:
          break;  // leads out of the tree, or back into it
        case EntryKind::File:
        case EntryKind::Other:
          if (EqualsIgnoringAsciiCase(ExtensionOf(entry.name), extension_) &&
              !HandleBackup(prefix, entry.name)) {
            return false;
          }
          break;
      }
    }
    return true;
  }

  bool HandleBackup(const std::string& prefix, const std::string& name) {
    const std::string backup = prefix + name;
    if (deleteMode_) {
      if (!fs_.Delete(backup)) {
        return false;
      }
    } else {
      const std::size_t dot = name.rfind('.');
      if (dot != std::string::npos && dot != 0 &&
          !fs_.Rename(backup, prefix + name.substr(0, dot))) {
        return false;
      }
    }
    CountOne();
    return true;
  }

  FileSystem& fs_;
  const std::string& extension_;
  const bool includeSubfolders_;
  const bool deleteMode_;
};

}  // namespace

int ProcessBackups(FileSystem& fs, const std::string& folder, const std::string& backupExtension,
                   bool includeSubfolders, bool deleteMode) {
  return BackupWalk(fs, backupExtension, includeSubfolders, deleteMode).Run(folder);
}

}  // namespace reverto
