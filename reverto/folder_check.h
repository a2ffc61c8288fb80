// Whether the folder the user named is there: a mistyped folder must not be reported as a
// run that found nothing. Shared by Reverto's window and reverto-cli.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shared/fs/file_system.h"

namespace reverto {

// The window's warning: this text, a line break and the path.
inline constexpr std::string_view kMissingFolderText = "The folder does not exist:";

inline std::string MissingFolderMessage(std::string_view folder) {
  return std::string(kMissingFolderText) + "\n" + std::string(folder);
}

// True when `folder` is a folder (also through a symbolic link, as the walk opens it).
inline bool IsExistingFolder(shared::fs::FileSystem& fs, const std::string& folder) {
  const std::optional<shared::fs::FileInfo> info = fs.Examine(folder);
  return info && (info->kind == shared::fs::EntryKind::Folder ||
                  info->kind == shared::fs::EntryKind::FolderLink);
}

}  // namespace reverto
