// The 8-bit code page through which UTF-16 documents are seen and written: Windows-1252,
// as a fixed table (no system call per character).
//
// Searches read a UTF-16 unit as the Windows-1252 byte that stands for it; a unit that
// Windows-1252 cannot show (including surrogates) reads as '_'. Writing into a UTF-16
// document maps each byte back through the same table; the five bytes that Windows-1252
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) are written as '_'. Every ASCII
// character maps to itself both ways, and only U+003C reads as '<'.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace shared::text {

inline constexpr char kUnmappedChar = '_';

namespace detail {
char UnitToCodePageSlow(std::uint16_t unit);
}

// The Windows-1252 byte for a UTF-16 unit, '_' when there is none.
inline char UnitToCodePage(std::uint16_t unit) {
  // ASCII and the Latin-1 range 0xA0-0xFF coincide with Windows-1252.
  if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
    return static_cast<char>(unit);
  }
  return detail::UnitToCodePageSlow(unit);
}

// The UTF-16 unit for a Windows-1252 byte; '_' for the undefined bytes.
std::uint16_t CodePageToUnit(char byte);

// Windows-1252 text (a UTF-16 text as the searches see it) as UTF-8, appended to `out`.
void AppendCodePageAsUtf8(std::string_view text, std::string& out);

// The program's text `text` as the UTF-16 units of a document, low byte first, appended
// to `out`: each valid UTF-8 sequence as its character (a pair of surrogates above
// U+FFFF), each other byte as the unit its Windows-1252 byte stands for ('_' for the five
// undefined ones). Texts of the program are UTF-8 (names, typed and chosen texts); a
// UTF-16 document's own text as the searches saw it, taken over into a new text, is
// Windows-1252, and its bytes outside ASCII are seldom valid UTF-8.
void AppendTextAsUtf16(std::string_view text, std::string& out);

}  // namespace shared::text
