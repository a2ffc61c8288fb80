#include "shared/text/code_page.h"

#include <array>

#include "shared/text/utf8.h"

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

struct UnitByte {
  std::uint16_t unit;
  unsigned char byte;
};

// The same 27 units sorted, with their bytes: a text of other scripts (every unit
// outside Latin-1) is read with a short binary search per character, not a scan.
constexpr auto kSortedHighUnits = [] {
  std::array<UnitByte, 27> sorted{};
  std::size_t n = 0;
  for (std::size_t i = 0; i < kHighControlRange.size(); ++i) {
    if (kHighControlRange[i] != 0) {
      sorted[n++] = {kHighControlRange[i], static_cast<unsigned char>(0x80 + i)};
    }
  }
  for (std::size_t i = 1; i < n; ++i) {
    for (std::size_t j = i; j > 0 && sorted[j - 1].unit > sorted[j].unit; --j) {
      const UnitByte swap = sorted[j];
      sorted[j] = sorted[j - 1];
      sorted[j - 1] = swap;
    }
  }
  return sorted;
}();

}  // namespace

namespace detail {

char UnitToCodePageSlow(std::uint16_t unit) {
  // The C1 controls U+0080-U+009F have no byte in Windows-1252, nor has any unit outside
  // the range of the 27 that stand for 0x80-0x9F.
  if (unit < kSortedHighUnits.front().unit || unit > kSortedHighUnits.back().unit) {
    return kUnmappedChar;
  }
  std::size_t low = 0;
  std::size_t high = kSortedHighUnits.size();
  while (low < high) {
    const std::size_t middle = (low + high) / 2;
    if (kSortedHighUnits[middle].unit < unit) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low < kSortedHighUnits.size() && kSortedHighUnits[low].unit == unit
             ? static_cast<char>(kSortedHighUnits[low].byte)
             : kUnmappedChar;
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

void AppendCodePageAsUtf8(std::string_view text, std::string& out) {
  for (const char ch : text) {
    AppendUtf8(out, CodePageToUnit(ch));
  }
}

void AppendTextAsUtf16(std::string_view text, std::string& out) {
  const auto appendUnit = [&out](std::uint32_t unit) {
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>((unit >> 8) & 0xFF));
  };
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length =
        static_cast<unsigned char>(text[i]) < 0x80 ? 0 : Utf8SequenceLength(text, i);
    if (length == 0) {
      appendUnit(CodePageToUnit(text[i]));
      ++i;
      continue;
    }
    const std::uint32_t code = Utf8CodePoint(text, i, length);
    i += length;
    if (code >= 0x10000) {
      appendUnit(0xD800 + ((code - 0x10000) >> 10));
      appendUnit(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      appendUnit(code);
    }
  }
}

}  // namespace shared::text
