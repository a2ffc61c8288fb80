// Paths for the wide-character file calls of Windows.
//
// The program's paths are bytes (UTF-8, see shared/text/wide_text.h); the system's calls
// take UTF-16 and, past MAX_PATH (260) characters, only the "\\?\" form of a full path,
// which the system passes on without parsing it: no '/' separators, no "." or ".."
// elements, no relative part. WidePath makes that form whenever a path is long, so
// trees deeper than MAX_PATH work like any other.
#pragma once

#include <string>

namespace shared::fs {

// `path` in UTF-16 with '\' separators, in "\\?\" (or "\\?\UNC\") form when it is long.
std::wstring WidePath(const std::string& path);

// The Windows error code of the last failed call, as a short English text for messages.
std::string LastErrorText();

}  // namespace shared::fs
