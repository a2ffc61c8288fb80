// Whether an 8-bit document says that it is UTF-8, as a browser tells a page's encoding
// before it reads the page: a UTF-8 byte-order mark, a charset of "utf-8" in a meta tag
// of its first 1024 bytes (<meta charset="utf-8">, or the content type's
// "charset=UTF-8"), or a style sheet that begins with @charset "UTF-8". The first
// declaration counts. A page that says nothing is read in a legacy code page
// (Windows-1252 in most of the world), whatever bytes it holds.
#pragma once

#include <string_view>

namespace shared::text {

bool DeclaresUtf8(std::string_view bytes);

}  // namespace shared::text
