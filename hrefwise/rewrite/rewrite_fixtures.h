// Small documents for the tests of this folder, in 8-bit form or as UTF-16 with a
// byte-order mark, with link records placed by the text they point at.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "hrefwise/scan/link_table.h"
#include "shared/text/document_buffer.h"

namespace hrefwise::rewrite::testing {

enum class Width { Narrow, WideLittleEndian, WideBigEndian };

// `ascii` in the given form: as it is, or FF FE / FE FF followed by one unit per byte.
inline std::string Encode(std::string_view ascii, Width width) {
  if (width == Width::Narrow) {
    return std::string(ascii);
  }
  const bool big = width == Width::WideBigEndian;
  std::string out = big ? std::string("\xFE\xFF") : std::string("\xFF\xFE");
  for (char c : ascii) {
    if (big) {
      out.push_back('\0');
      out.push_back(c);
    } else {
      out.push_back(c);
      out.push_back('\0');
    }
  }
  return out;
}

// The byte offset in the encoded document of character `index` of the ASCII text.
inline std::uint32_t Offset(std::size_t index, Width width) {
  return width == Width::Narrow ? static_cast<std::uint32_t>(index)
                                : static_cast<std::uint32_t>(2 + 2 * index);
}

inline shared::text::DocumentBuffer Document(std::string_view ascii, Width width) {
  return *shared::text::DocumentFromBytes(Encode(ascii, width));
}

// Where a record stands: the tag it is in (its text from "<", found first), or none;
// and its value as it stands in the document, delimiters included, found after the tag.
struct Place {
  std::string_view tag;  // empty: a script string (tagPos -1), or for a value opened by
                         // "(" a style argument (-2)
  std::string_view value;
  std::int32_t quoteWidth = 0;
  std::int32_t occurrence = 0;  // which occurrence of `tag` (0 = first)
};

// Adds a record for `place` in `ascii` (as document `fileIndex` of form `width`).
inline std::int32_t AddAt(scan::LinkTable& table, std::string_view ascii, Width width,
                          std::int32_t fileIndex, const Place& place, std::string_view newText,
                          std::string_view foundText = "found") {
  std::int32_t tagPos = !place.value.empty() && place.value.front() == '(' ? scan::kStyleUrlTag
                                                                           : scan::kScriptStringTag;
  std::size_t from = 0;
  if (!place.tag.empty()) {
    std::size_t at = ascii.find(place.tag);
    for (int n = 0; n < place.occurrence; ++n) {
      at = ascii.find(place.tag, at + 1);
    }
    tagPos = static_cast<std::int32_t>(Offset(at, width));
    from = at;
  }
  const std::size_t value = ascii.find(place.value, from);
  return scan::AddLinkRecord(table, newText, foundText, fileIndex, tagPos, Offset(value, width),
                             static_cast<std::int32_t>(place.value.size()), place.quoteWidth);
}

}  // namespace hrefwise::rewrite::testing
