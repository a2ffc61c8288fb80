// What the backup walk's tests share: a run that keeps its result, its failures relative
// to the tree, a folder's files.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reverto/backup_walk.h"
#include "shared/fs/file_system.h"
#include "shared/fs/temp_tree.h"

namespace reverto {

constexpr bool kRestore = false;
constexpr bool kDelete = true;

// The result of the last RunWalk.
inline BackupWalkResult lastRun;

inline int RunWalk(shared::fs::FileSystem& fs, const std::string& folder, const std::string& ext,
                   bool subfolders, bool deleteMode) {
  lastRun = ProcessBackups(fs, folder, ext, subfolders, deleteMode);
  return lastRun.result;
}

// The failed paths of the last run, relative to the tree, with their reasons.
inline std::vector<std::pair<std::string, std::string_view>> Failures(
    const shared::fs::TempTree& tree) {
  std::vector<std::pair<std::string, std::string_view>> failures;
  for (const BackupFailure& failure : lastRun.failures) {
    failures.emplace_back(tree.Relative(failure.path), failure.reason);
  }
  return failures;
}

// The files of one folder, name to contents.
inline std::map<std::string, std::string> FilesIn(const shared::fs::TempTree& tree,
                                                  const std::string& folder) {
  std::map<std::string, std::string> files;
  auto entries = shared::fs::RealFileSystem().ListFolder(tree.Path(folder));
  for (const auto& entry : entries.value_or(std::vector<shared::fs::FolderEntry>{})) {
    if (entry.kind == shared::fs::EntryKind::File) {
      files[entry.name] = tree.Read(folder + "/" + entry.name).value_or("?");
    }
  }
  return files;
}

}  // namespace reverto
