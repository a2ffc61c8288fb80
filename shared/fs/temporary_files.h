// The one naming of the program's temporary files, and the removal of those that a
// process left when it ended before renaming them.
//
// Every temporary file is ".hrefwise-<pid>-<serial>.tmp" in the folder of the file it is
// made for: hidden, short (a long page name plus a suffix could pass the system's limit on
// one name), and telling which process made it, so that a later run can remove exactly
// the names whose process is gone. The serial is shared by all threads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shared/fs/file_system.h"

namespace shared::fs {

inline constexpr std::string_view kTemporaryPrefix = ".hrefwise-";
inline constexpr std::string_view kTemporarySuffix = ".tmp";

// The folder part of `path`, separator kept ("" for a bare name).
std::string FolderOf(std::string_view path);

// A fresh temporary name in `folder` (as FolderOf gives it): this process's number and
// the next serial.
std::string NextTemporaryName(std::string_view folder);

// The process number in a name of exactly the form ".hrefwise-<pid>-<serial>.tmp"
// (decimal digits, no sign, no leading zero); std::nullopt for any other name.
std::optional<std::int64_t> TemporaryFileProcess(std::string_view name);

// Removes from `folder` the files named as temporary files whose process has ended
// (FileSystem::TemporaryFileLeftOver). Anything else, and a folder that cannot be listed,
// stays.
void RemoveLeftoverTemporaryFiles(FileSystem& files, const std::string& folder);

}  // namespace shared::fs
