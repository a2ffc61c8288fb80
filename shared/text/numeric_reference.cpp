/*
 * Parses numeric character references and uses that parser to tell a "#" inside a reference from
 * one that begins a fragment. FindPathEnd builds on FindFragmentMark, which calls
 * ReadNumericReference at the character before each "#" it meets.
 */
#include "shared/text/numeric_reference.h"

#include "shared/text/hex_digit.h"

namespace shared::text {

bool ReadNumericReference(std::string_view text, std::size_t at, std::uint32_t& code,
                          std::size_t& length) {
  if (at + 2 > text.size() || text[at] != '&' || text[at + 1] != '#') {
    return false;
  }
  std::size_t i = at + 2;
  const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
  if (hex) {
    ++i;
  }
  std::uint64_t value = 0;
  const std::size_t digitsStart = i;
  while (i < text.size()) {
    const int digit =
        hex ? HexDigitValue(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
    if (digit < 0) {
      break;
    }
    if (value <= 0x10FFFF) {  // past it the value is refused anyway; no overflow
      value = value * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
    }
    ++i;
  }
  if (i == digitsStart || i >= text.size() || text[i] != ';') {
    return false;
  }
  constexpr std::uint32_t kReplacement = 0xFFFD;
  // The outputs are written only from here on; on a false return both keep the caller's values.
  code = (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
             ? kReplacement
             : static_cast<std::uint32_t>(value);
  length = i + 1 - at;
  return true;
}

std::size_t FindFragmentMark(std::string_view url, std::size_t from) {
  for (std::size_t hash = url.find('#', from); hash != std::string_view::npos;
       hash = url.find('#', hash + 1)) {
    std::uint32_t code = 0;
    std::size_t length = 0;
    // A "#" at 0 has nothing before it, and hash - 1 would wrap around. In "a&#45;b#c" the "#" at
    // 2 is skipped and 7 is returned.
    if (hash == 0 || !ReadNumericReference(url, hash - 1, code, length)) {
      return hash;
    }
  }
  return std::string_view::npos;
}

std::size_t FindPathEnd(std::string_view url) {
  const std::size_t question = url.find('?');
  // Only the part before the "?" is searched, so a hash found there comes first. Without a "?",
  // substr takes the whole URL.
  const std::size_t hash = FindFragmentMark(url.substr(0, question));
  return hash != std::string_view::npos ? hash : question;
}

}  // namespace shared::text
