// Absolute file paths as the check compares them, in the machine's path notation: "/"
// and names below it (Posix), or a drive ("C:") or a share ("\\server\share") and names
// below it (Windows). A link's '/' and '\' both separate names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shared/text/path_style.h"

namespace hrefwise::check {

// Makes the file path `path` (separators already in file-path form) absolute and
// lexically normal in place: "." and ".." elements resolved, separators made single
// native ones, none at the end but the root's ("/", "C:\"). False when it is not
// absolute or a ".." climbs above its root (the path is then left half made). In the
// Posix style only '/' separates: a '\\' there is part of a name.
bool MakeNormal(std::string& path, shared::text::PathStyle style);

// Makes the path of a "file://" URL (the scheme and a "localhost" taken off, separators
// in file-path form) a file path: in the Windows style "\C:\x" (from file:///C:/x) is
// "C:\x", and a host's name before the path ("server\share\x", from
// file://server/share/x) opens a share.
void MakeFileUrlPath(std::string& path, shared::text::PathStyle style);

// The first of the normal folder paths `trees` that holds the normal `path` (compared
// with letter case, as the server's file system does; a Windows drive letter in any), or
// nullptr.
const std::string* TreeOf(const std::vector<std::string>& trees, std::string_view path,
                          shared::text::PathStyle style);

// True when a path as written names a folder: empty, ending in a separator, or ending
// in a "." or ".." element.
bool NamesFolder(std::string_view path);

// The URL's path as written with the letter case of the listed file it leads to: its
// last names replaced, one by one from the end, by those of `listedPath` (less its index
// file name for a folder link).
std::string SpelledAsListed(std::string_view writtenPath, std::string_view listedPath,
                            bool folderLink);

}  // namespace hrefwise::check
