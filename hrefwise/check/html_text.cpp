/*
 * Turns text as it stands in a page into plain UTF-8. The first two decoders return a copy at once
 * when their marker character is absent, and otherwise walk the text once, so what they put out is
 * not decoded a second time. The third walks a UTF-16 document two bytes at a time and joins
 * surrogate pairs.
 */
#include "hrefwise/check/html_text.h"

#include <cstdint>

#include "shared/text/code_page.h"
#include "shared/text/entity_table.h"
#include "shared/text/hex_digit.h"
#include "shared/text/numeric_reference.h"
#include "shared/text/utf8.h"

namespace hrefwise::check {
namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;

}  // namespace

std::string DecodeCharacterReferences(std::string_view text) {
  if (text.find('&') == std::string_view::npos) {
    return std::string(text);
  }
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] != '&') {
      out.push_back(text[i++]);
      continue;
    }
    std::uint32_t code = 0;
    std::size_t length = 0;
    if (i + 1 < text.size() && text[i + 1] == '#' &&
        shared::text::ReadNumericReference(text, i, code, length)) {
      shared::text::AppendUtf8(out, code);
      // Going on after the whole reference keeps its result from being read again: "&#38;lt;"
      // gives "&lt;" and not "<".
      i += length;
    } else if (text.substr(i, 6) == "&apos;") {
      out.push_back('\'');
      i += 6;
    } else if (const auto* entity = shared::text::MatchEntity(text.substr(i))) {
      // The table's bytes are ISO 8859-1, whose values are the code points.
      shared::text::AppendUtf8(out, entity->byte);
      i += entity->text.size();
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

std::string PercentDecode(std::string_view text) {
  if (text.find('%') == std::string_view::npos) {
    return std::string(text);
  }
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text, so "%4" at its end stays. "%C3" gives 12 * 16 + 3 =
    // 195, one raw byte; several escapes may be needed for one UTF-8 character.
    if (text[i] == '%' && i + 2 < text.size() && shared::text::HexDigitValue(text[i + 1]) >= 0 &&
        shared::text::HexDigitValue(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(shared::text::HexDigitValue(text[i + 1]) * 16 +
                                      shared::text::HexDigitValue(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::string WideDocumentAsUtf8(const shared::text::DocumentBuffer& document) {
  const auto* data = reinterpret_cast<const unsigned char*>(document.bytes.data());
  const std::int64_t limit = shared::text::SearchLimit(document);
  std::string out;
  out.reserve(static_cast<std::size_t>(limit / 2));
  std::int64_t at = 0;
  const auto unitAt = [&](std::int64_t p) {
    return static_cast<std::uint32_t>(data[p] | (data[p + 1] << 8));
  };
  if (limit >= 2 && unitAt(0) == 0xFEFF) {
    at = 2;
  }
  for (; at + 2 <= limit; at += 2) {
    std::uint32_t unit = unitAt(at);
    if (unit >= 0xD800 && unit <= 0xDBFF && at + 4 <= limit) {
      const std::uint32_t low = unitAt(at + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600. The step here and the
        // loop's own step together pass over both units.
        shared::text::AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        at += 2;
        continue;
      }
    }
    if (unit >= 0xD800 && unit <= 0xDFFF) {
      unit = kReplacement;
    }
    shared::text::AppendUtf8(out, unit);
  }
  return out;
}

}  // namespace hrefwise::check
