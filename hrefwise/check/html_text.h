// The decodings that an HTML reader applies to attribute values and URL fragments, as
// UTF-8: character references (named, decimal, hexadecimal) and percent escapes.
#pragma once

#include <string>
#include <string_view>

#include "shared/text/document_buffer.h"

namespace hrefwise::check {

// The first place in `text` of `a` or `b`, or npos: one walk (find_first_of looks every
// character up in its set with a call of its own).
inline std::size_t FindEither(std::string_view text, char a, char b) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == a || text[i] == b) {
      return i;
    }
  }
  return std::string_view::npos;
}

// True when `text` holds something that decoding a fragment or a value changes.
inline bool HasEscapes(std::string_view text) {
  return FindEither(text, '%', '&') != std::string_view::npos;
}

// Replaces the character references of `text`: "&#NN;" and "&#xHH;" (a value of 0, a
// surrogate or one above U+10FFFF gives U+FFFD), "&apos;" and the named references of
// the URL decoder's table. A reference without its ';' or with an unknown name stays.
std::string DecodeCharacterReferences(std::string_view text);

// Replaces every '%' followed by two hexadecimal digits by the byte they give; any
// other '%' stays.
std::string PercentDecode(std::string_view text);

// The text of a UTF-16 document (units little-endian in `bytes`) as UTF-8, the
// byte-order mark left out; a unit that is a lone surrogate gives U+FFFD.
std::string WideDocumentAsUtf8(const shared::text::DocumentBuffer& document);

}  // namespace hrefwise::check
