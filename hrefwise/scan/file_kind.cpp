/*
 * Maps a file extension to its kind by a few comparisons that ignore case; the path form splits
 * off the extension first and asks the same function.
 */
#include "hrefwise/scan/file_kind.h"

#include "shared/text/document_buffer.h"
#include "shared/text/split_path.h"

namespace hrefwise::scan {

using shared::text::EqualsNoCase;

FileKind KindOfExtension(std::string_view ext) {
  if (IsPageExtension(ext)) {
    return FileKind::Page;
  }
  if (EqualsNoCase(ext, "js")) {
    return FileKind::Script;
  }
  if (EqualsNoCase(ext, "css")) {
    return FileKind::StyleSheet;
  }
  return FileKind::Other;
}

FileKind KindOfPath(std::string_view path, shared::text::PathStyle style) {
  return KindOfExtension(shared::text::SplitPath(path, style).ext);
}

bool IsPageExtension(std::string_view ext) {
  return EqualsNoCase(ext, "htm") || EqualsNoCase(ext, "html") || EqualsNoCase(ext, "shtml");
}

bool IsScannedExtension(std::string_view ext) {
  // Derived from the kind instead of a list of its own, so an extension that is given a kind
  // counts as scanned too.
  return KindOfExtension(ext) != FileKind::Other;
}

}  // namespace hrefwise::scan
