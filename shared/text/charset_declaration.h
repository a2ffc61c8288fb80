// The character set an 8-bit document says it is in, as a browser tells a page's encoding
// before it reads the page: a UTF-8 byte-order mark, a charset in a meta tag of its first
// 1024 bytes (<meta charset="utf-8">, or the content type's "charset=UTF-8"), or a style
// sheet that begins with @charset "UTF-8". The first declaration counts. A page that says
// nothing is read in a legacy code page (Windows-1252 in most of the world), whatever
// bytes it holds, though some browsers guess UTF-8 from the bytes.
#pragma once

#include <string_view>

namespace shared::text {

enum class DeclaredCharset {
  None,         // no declaration
  Utf8,         // "utf-8", "utf8", or the byte-order mark
  Windows1252,  // a name browsers read as Windows-1252: "iso-8859-1", "latin1", "us-ascii", ...
  Other,        // another name, or one the first 1024 bytes cut off
};

DeclaredCharset DeclaredCharsetOf(std::string_view bytes);

inline bool DeclaresUtf8(std::string_view bytes) {
  return DeclaredCharsetOf(bytes) == DeclaredCharset::Utf8;
}

}  // namespace shared::text
