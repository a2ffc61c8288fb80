// Builds the file list from the command line's PATHs as the file list page would: a
// file as a one-file pick, a folder as "Add folder(s)" adds it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hrefwise/setup/file_list.h"
#include "shared/fs/file_system.h"

namespace hrefwise::cli {

// The path made absolute (against the current folder) and lexically normal, without a
// trailing separator (except for the root). On Windows a path in the literal form
// ("\\?\C:\web", "\\?\UNC\server\share") is given in the usual one ("C:\web",
// "\\server\share").
std::string AbsoluteNormalPath(const std::string& path);

// Adds every PATH in order. Returns an error message naming a PATH that does not exist;
// the list is then incomplete and must not be used. A file left out as one listed under
// another path is named on standard error after `command` ("NAME is the same file as
// OTHER; listed once"): only the listed name is read and rewritten.
std::optional<std::string> BuildFileList(const std::vector<std::string>& paths,
                                         bool includeSubfolders, shared::fs::FileSystem& fs,
                                         setup::FileList& list, std::string_view command);

}  // namespace hrefwise::cli
