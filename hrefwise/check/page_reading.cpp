#include "hrefwise/check/page_reading.h"

#include <algorithm>
#include <cstdint>

#include "shared/text/code_page.h"
#include "shared/text/utf8.h"

namespace hrefwise::check {
namespace {

constexpr std::uint32_t kReplacementCharacter = 0xFFFD;

bool IsAscii(char c) {
  return static_cast<unsigned char>(c) < 0x80;
}

void AppendWindows1252AsUtf8(std::string_view value, std::string& out) {
  for (const char c : value) {
    const std::uint16_t unit = shared::text::CodePageToUnit(c);
    // The five bytes Windows-1252 leaves undefined are read as the controls of their
    // value, as browsers read them.
    const bool undefined = unit == shared::text::kUnmappedChar && c != shared::text::kUnmappedChar;
    shared::text::AppendUtf8(out, undefined ? static_cast<unsigned char>(c) : unit);
  }
}

// The length of the UTF-8 sequence at value[i], 0 for a byte that starts none.
std::size_t SequenceAt(std::string_view value, std::size_t i) {
  return IsAscii(value[i]) ? 1 : shared::text::Utf8SequenceLength(value, i);
}

// Whether `value` holds bytes that are no UTF-8; if so, its reading with the replacement
// character for each of them is put in `out`.
bool ReplaceInvalidUtf8(std::string_view value, std::string& out) {
  bool replaced = false;
  for (std::size_t i = 0; i < value.size();) {
    const std::size_t length = SequenceAt(value, i);
    if (length == 0 && !replaced) {
      out.assign(value.substr(0, i));
      replaced = true;
    }
    if (replaced) {
      if (length == 0) {
        shared::text::AppendUtf8(out, kReplacementCharacter);
      } else {
        out.append(value.substr(i, length));
      }
    }
    i += std::max<std::size_t>(length, 1);
  }
  return replaced;
}

}  // namespace

std::string_view ReadAsDeclared(std::string_view value, shared::text::DeclaredCharset charset,
                                std::string& room) {
  using shared::text::DeclaredCharset;
  if (charset != DeclaredCharset::Windows1252 && charset != DeclaredCharset::Utf8) {
    return value;
  }
  if (std::all_of(value.begin(), value.end(), IsAscii)) {
    return value;
  }
  if (charset == DeclaredCharset::Utf8) {
    return ReplaceInvalidUtf8(value, room) ? std::string_view(room) : value;
  }
  room.clear();
  AppendWindows1252AsUtf8(value, room);
  return room;
}

}  // namespace hrefwise::check
