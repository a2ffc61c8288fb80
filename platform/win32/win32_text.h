// Texts at the edge of the Win32 API: the program's UTF-8 bytes and the system's UTF-16
// (shared/text/wide_text.h: bytes that are not UTF-8 are read as Windows-1252).
#pragma once

#include <string>
#include <string_view>

#include "shared/text/wide_text.h"

namespace platform::win32 {

inline std::wstring Wide(std::string_view text) {
  const std::u16string units = shared::text::WidenName(text);
  return std::wstring(units.begin(), units.end());
}

inline std::string Narrow(std::wstring_view text) {
  return shared::text::NarrowName(std::u16string(text.begin(), text.end()));
}

}  // namespace platform::win32
