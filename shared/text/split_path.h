// Takes a file path apart into its folder, file name, base name and extension.
//
// Kept apart from the other text helpers: Reverto links this alone.
#pragma once

#include <string>
#include <string_view>

#include "shared/text/path_style.h"

namespace shared::text {

struct PathParts {
  // The text before the last separator. In the Windows style a folder ending in ':' gets
  // a '\' (the folder of C:\index.htm is C:\); in the Posix style the folder of a path
  // whose only separator leads it is "/". Empty without a separator.
  std::string dir;
  std::string name;  // the text after the last separator, or the whole path
  std::string base;  // `name` without its last '.' and what follows it
  std::string ext;   // the text after the last '.' of `name`; empty without one
};

// The separator is the last '\' of the path, and only when there is none, the last '/'
// (in the Posix style the roles are swapped: the last '/', else the last '\'). A '.' in
// the folder never counts; '?' and '*' are ordinary characters.
PathParts SplitPath(std::string_view path, PathStyle style = NativePathStyle());

}  // namespace shared::text
