// What a listed file is to the scan and to processing, told by its extension (any ASCII
// case): an HTML page ("htm", "html", "shtml"), a script ("js"), a style sheet ("css"),
// or another file, which is listed (links may lead to it) but never read for links.
#pragma once

#include <string_view>

#include "shared/text/path_style.h"

namespace hrefwise::scan {

enum class FileKind { Other, Page, Script, StyleSheet };

FileKind KindOfExtension(std::string_view ext);
// The kind of the file at `path` by the extension of its name.
FileKind KindOfPath(std::string_view path,
                    shared::text::PathStyle style = shared::text::NativePathStyle());

// True for the extensions of HTML pages, those that pass one reads.
bool IsPageExtension(std::string_view ext);
// True for the extensions that pass two scans: the pages', "css" and "js".
bool IsScannedExtension(std::string_view ext);

}  // namespace hrefwise::scan
