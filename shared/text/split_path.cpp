#include "shared/text/split_path.h"

namespace shared::text {

PathParts SplitPath(std::string_view path, PathStyle style) {
  const char first = style == PathStyle::Windows ? '\\' : '/';
  const char second = style == PathStyle::Windows ? '/' : '\\';
  std::size_t separator = path.rfind(first);
  if (separator == std::string_view::npos) {
    separator = path.rfind(second);
  }

  PathParts parts;
  std::string_view name = path;
  if (separator != std::string_view::npos) {
    parts.dir.assign(path.substr(0, separator));
    name = path.substr(separator + 1);
    if (style == PathStyle::Windows) {
      // The folder of a file at a drive's root is the root itself, not "C:".
      if (!parts.dir.empty() && parts.dir.back() == ':') {
        parts.dir.push_back('\\');
      }
    } else if (parts.dir.empty() && separator == 0) {
      // The folder of /index.htm is the root.
      parts.dir = "/";
    }
  }
  parts.name.assign(name);

  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) {
    parts.base.assign(name);
  } else {
    parts.base.assign(name.substr(0, dot));
    parts.ext.assign(name.substr(dot + 1));
  }
  return parts;
}

}  // namespace shared::text
