#include "shared/text/wide_text.h"

#include <cstdint>
#include <cstring>

#include "shared/text/code_page.h"
#include "shared/text/utf8.h"

namespace shared::text {
namespace {

// The code point of the sequence at `bytes[i]`, advancing `i` past it; -1 (and `i`
// unchanged) when no well-formed sequence starts there. Overlong forms and values past
// U+10FFFF are refused; surrogates are accepted (see the header).
std::int32_t DecodeAt(std::string_view bytes, std::size_t& i) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  const unsigned char lead = at(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  std::size_t length = 0;
  std::int32_t value = 0;
  std::int32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, least = 0x10000;
  } else {
    return -1;
  }
  if (bytes.size() - i < length) {
    return -1;
  }
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char next = at(i + k);
    if ((next & 0xC0) != 0x80) {
      return -1;
    }
    value = (value << 6) | (next & 0x3F);
  }
  if (value < least || value > 0x10FFFF) {
    return -1;
  }
  i += length;
  return value;
}

}  // namespace

bool IsNameUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    // Eight ASCII bytes at a time: most names and paths are nothing else.
    std::uint64_t word = 0;
    if (i + sizeof word <= bytes.size()) {
      std::memcpy(&word, bytes.data() + i, sizeof word);
      if ((word & 0x8080808080808080ull) == 0) {
        i += sizeof word;
        continue;
      }
    }
    if (DecodeAt(bytes, i) < 0) {
      return false;
    }
  }
  return true;
}

std::u16string WidenName(std::string_view bytes) {
  std::u16string units;
  units.reserve(bytes.size());
  if (!IsNameUtf8(bytes)) {
    for (const char byte : bytes) {
      // The five bytes that Windows-1252 leaves undefined become the control characters
      // of their value, as the system's own conversion makes them.
      const std::uint16_t unit = CodePageToUnit(byte);
      units += static_cast<char16_t>(
          unit == kUnmappedChar && byte != kUnmappedChar ? static_cast<unsigned char>(byte) : unit);
    }
    return units;
  }
  for (std::size_t i = 0; i < bytes.size();) {
    const auto value = static_cast<std::uint32_t>(DecodeAt(bytes, i));
    if (value >= 0x10000) {
      units += static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10));
      units += static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF));
    } else {
      units += static_cast<char16_t>(value);
    }
  }
  return units;
}

std::string NarrowName(std::u16string_view units) {
  std::string bytes;
  bytes.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const std::uint32_t unit = units[i];
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      AppendUtf8(bytes, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else {
      AppendUtf8(bytes, unit);  // a lone surrogate too, in its three-byte form
    }
  }
  return bytes;
}

}  // namespace shared::text
