#include "reverto/backup_walk.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "shared/fs/folder_walk.h"
#include "shared/fs/temporary_files.h"
#include "shared/text/path_style.h"
#include "shared/text/split_path.h"

namespace reverto {

namespace {

using shared::fs::EntryKind;
using shared::fs::FileSystem;

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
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

// The separator that joins a folder and a name on this system.
constexpr char kSeparator = shared::text::FileSeparator(shared::text::NativePathStyle());

// The extension of an entry name. A name can hold a '\' on this system; the leading '/'
// makes SplitPath take the whole entry as the file name, so that the extension is the
// text after the name's last '.', as the target name is cut at that '.'.
std::string ExtensionOf(const std::string& entryName) {
  return shared::text::SplitPath("/" + entryName, shared::text::PathStyle::Posix).ext;
}

// The path of `name` in `folder`: a separator between them unless the folder already
// ends with one (the root "/").
std::string PathIn(const std::string& folder, std::string_view name) {
  std::string path;
  path.reserve(folder.size() + 1 + name.size());
  path = folder;
  if (path.empty() || shared::fs::kNativeSeparators.find(path.back()) == std::string::npos) {
    path += kSeparator;
  }
  path += name;
  return path;
}

class BackupWalk final : public shared::fs::FolderWalkVisitor {
 public:
  BackupWalk(FileSystem& fs, const std::string& extension, bool includeSubfolders, bool deleteMode)
      : fs_(fs),
        extension_(extension),
        includeSubfolders_(includeSubfolders),
        deleteMode_(deleteMode) {}

  BackupWalkResult Run(const std::string& folder) {
    shared::fs::WalkFolders(fs_, folder, kSeparator, *this);
    result_.result = result_.failures.empty() ? kWalkFinished : kWalkFailed;
    return std::move(result_);
  }

  // Handles the backups of one folder and names its subfolders (when they are included).
  // The folder's path is only read here: copying it for every folder would cost the
  // depth times the number of folders.
  bool VisitFolder(const std::string& folder,
                   std::optional<std::vector<shared::fs::FolderEntry>> entries,
                   std::vector<std::string>& subfolders) override {
    if (!entries) {
      // A folder that is not there (or is no folder) has nothing to handle; one that is
      // there but cannot be read would hide its backups from the count.
      const std::optional<shared::fs::FileInfo> info = fs_.Examine(folder);
      if (info && info->kind == EntryKind::Folder) {
        result_.failures.push_back({folder, kCannotListReason});
      }
      return true;
    }
    for (shared::fs::FolderEntry& entry : *entries) {
      switch (entry.kind) {
        case EntryKind::Folder:
          if (includeSubfolders_) {
            subfolders.push_back(std::move(entry.name));
          }
          break;
        case EntryKind::File:
          if (const std::optional<std::int64_t> process =
                  shared::fs::TemporaryFileProcess(entry.name)) {
            // Hrefwise's own temporary files are never backups, whatever the extension
            // asked for. Giving the tree back includes taking away what a killed run left
            // half written; a running copy's file stays.
            const std::string path = PathIn(folder, entry.name);
            if (fs_.TemporaryFileLeftOver(path, *process)) {
              fs_.Delete(path);
            }
          } else if (EqualsIgnoringAsciiCase(ExtensionOf(entry.name), extension_)) {
            HandleBackup(folder, entry.name, *entries);
          }
          break;
        case EntryKind::FolderLink:  // leads out of the tree, or back into it
        case EntryKind::Other:       // pipes, devices, dangling links: never backups
          break;
      }
    }
    return true;
  }

 private:
  // Whether the file that the backup `name` gives back, named `target`, would land on
  // another file: where names are matched without regard to letter case (Windows) and the
  // folder holds no file spelled `target`, the name leads to one spelled otherwise. On a
  // folder where case does not count that is the file itself, renamed; but where the folder
  // holds that file's own backup beside this one, or several names that differ from
  // `target` only in case, it is another file (a case-sensitive folder, a share, a Linux
  // disk under Wine), whose text the restore would lose.
  bool LandsOnAnother(const std::string& folder, const std::string& name, std::string_view target,
                      const std::vector<shared::fs::FolderEntry>& entries) {
    const std::optional<std::string> spelling = fs_.SpellingOf(PathIn(folder, target));
    if (!spelling || *spelling == target) {
      return false;
    }
    const std::string ownBackup = *spelling + name.substr(target.size());
    int namesakes = 0;
    for (const shared::fs::FolderEntry& entry : entries) {
      if (entry.name == ownBackup) {
        return true;
      }
      namesakes += EqualsIgnoringAsciiCase(entry.name, target) ? 1 : 0;
    }
    return namesakes > 1;
  }

  void HandleBackup(const std::string& folder, const std::string& name,
                    const std::vector<shared::fs::FolderEntry>& entries) {
    std::string backup = PathIn(folder, name);
    const std::size_t dot = name.rfind('.');
    const bool hasTarget = dot != std::string::npos && dot != 0;
    // A run that rewrites the file holds its lock from its first read to its last rename.
    // The lock is only tested here and let go at once: Windows refuses to rename over a
    // file that is held open.
    if (hasTarget) {
      std::unique_ptr<shared::fs::LockedFile> target;
      const shared::fs::FileError locked =
          fs_.LockForReplacement(PathIn(folder, std::string_view(name).substr(0, dot)), target);
      if (locked == shared::fs::FileError::InUse) {
        result_.failures.push_back({std::move(backup), kFileInUseReason});
        return;
      }
      // A file that another program holds open without letting it be replaced (Windows)
      // cannot take its backup's text back; its backup may still go.
      if (locked == shared::fs::FileError::HeldOpen && !deleteMode_) {
        result_.failures.push_back({std::move(backup), kFileHeldOpenReason});
        return;
      }
    }
    if (deleteMode_) {
      if (!fs_.Delete(backup)) {
        result_.failures.push_back({std::move(backup), kCannotDeleteReason});
        return;
      }
    } else if (hasTarget) {
      const std::string_view targetName = std::string_view(name).substr(0, dot);
      if (LandsOnAnother(folder, name, targetName, entries)) {
        result_.failures.push_back({std::move(backup), kOtherFileReason});
        return;
      }
      const std::string target = PathIn(folder, targetName);
      // A backup that leads to its file itself (a second name left by a run killed before
      // its rename, or a symbolic link to the file) holds nothing the file does not: it is
      // removed. Moved over the file, a link would leave a link to itself, the text gone.
      const bool sameFile = LeadsToSameFile(backup, target);
      if (sameFile ? !fs_.Delete(backup) : !fs_.Rename(backup, target)) {
        result_.failures.push_back({std::move(backup), kCannotRestoreReason});
        return;
      }
    }
    if (result_.processedBackupCount < std::numeric_limits<std::int32_t>::max()) {
      ++result_.processedBackupCount;
    }
  }

  // Whether both paths lead to one file, told by its identity (never by the names).
  bool LeadsToSameFile(const std::string& a, const std::string& b) {
    const std::optional<shared::fs::FileInfo> first = fs_.Examine(a);
    if (!first || !first->identity.Known()) {
      return false;
    }
    const std::optional<shared::fs::FileInfo> second = fs_.Examine(b);
    return second && second->identity == first->identity;
  }

  FileSystem& fs_;
  const std::string& extension_;
  const bool includeSubfolders_;
  const bool deleteMode_;
  BackupWalkResult result_;
};

}  // namespace

BackupWalkResult ProcessBackups(FileSystem& fs, const std::string& folder,
                                const std::string& backupExtension, bool includeSubfolders,
                                bool deleteMode) {
  return BackupWalk(fs, backupExtension, includeSubfolders, deleteMode).Run(folder);
}

}  // namespace reverto
