// The proposal that the results page stores when the user applies a replacement to a
// group: the edit text, with the "???" marker when a relative path is wanted and the
// text names a local file, and with the record's enclosing double quotes kept.
#pragma once

#include <string>
#include <string_view>

#include "shared/text/path_style.h"

namespace hrefwise::review {

// True when `editText` may carry the relative-path marker: it is not empty, does not
// begin with "mailto:", and either begins with "file://" or holds no "://" and is an
// absolute file path (a drive path "X:\..." in the Windows style, a path that begins
// with '/' in the Posix one). Letter case counts.
bool TakesRelativeMarker(std::string_view editText, shared::text::PathStyle style);

// The new text for a record whose present proposal is `currentNewText`: the marker when
// `relativeWanted` and TakesRelativeMarker, an opening double quote when the present
// proposal is quoted, the edit text, and the closing quote.
std::string ReplacementNewText(std::string_view currentNewText, std::string_view editText,
                               bool relativeWanted, shared::text::PathStyle style);

// The text that a file picked in the Browse dialog puts into the edit box: the file URL
// of the full path ("file:///home/me/a.gif"; "file://D|\web\a.gif" for D:\web\a.gif in
// the Windows style).
std::string BrowsedFileText(std::string_view fullPath, shared::text::PathStyle style);

}  // namespace hrefwise::review
