#include "shared/text/code_page.h"

#include <array>

namespace shared::text {
namespace {

// The units of the bytes 0x80-0x9F, where Windows-1252 differs from Latin-1; 0 marks the
// five bytes it leaves undefined.
constexpr std::array<std::uint16_t, 32> kHighControlRange = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

}  // namespace

namespace detail {

char UnitToCodePageSlow(std::uint16_t unit) {
  if (unit < 0x100) {
    // The C1 controls U+0080-U+009F have no byte in Windows-1252.
    return kUnmappedChar;
  }
  for (std::size_t i = 0; i < kHighControlRange.size(); ++i) {
    if (kHighControlRange[i] == unit) {
      return static_cast<char>(0x80 + i);
    }
  }
  return kUnmappedChar;
}

}  // namespace detail

std::uint16_t CodePageToUnit(char byte) {
  const auto b = static_cast<unsigned char>(byte);
  if (b < 0x80 || b >= 0xA0) {
    return b;
  }
  const std::uint16_t unit = kHighControlRange[b - 0x80];
  return unit != 0 ? unit : static_cast<std::uint16_t>(kUnmappedChar);
}

}  // namespace shared::text
