// Which path notation the path and URL helpers produce.
//
// The link rules were designed for Windows paths. `Windows` applies them letter for
// letter: '\' is the file-path separator, a drive letter is followed by ':' (or '|' in a
// URL). `Posix` applies the same rules with the separator roles swapped: '/' is the
// separator that file-path form produces, that is appended to folders and that joins a
// folder and a name, while a '\' met in a link still counts as a separator. URL form is
// the same in both styles. Behind "://" the Windows style keeps the designed rule
// (file://C|\web\a.htm) and the Posix style writes standard file URLs
// (file:///web/a.htm). The programs use the native style; tests name the style they check.
#pragma once

namespace shared::text {

enum class PathStyle {
  Windows,
  Posix,
};

// The style of the machine the program runs on.
constexpr PathStyle NativePathStyle() {
#ifdef _WIN32
  return PathStyle::Windows;
#else
  return PathStyle::Posix;
#endif
}

// The separator that joins a folder and a name in file-path notation.
constexpr char FileSeparator(PathStyle style) {
  return style == PathStyle::Windows ? '\\' : '/';
}

constexpr bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

}  // namespace shared::text
