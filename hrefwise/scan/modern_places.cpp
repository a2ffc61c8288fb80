/*
 * Checks that a link record still matches the document at its place, by reading the tag or style
 * text around the record's value. KindFitsDocument picks the check by kind; for srcset, style and
 * refresh records, AttributeValueRegion finds the value of the attribute concerned and Holds
 * requires the record's characters to lie inside it. Positions advance by document.Width() per
 * character, whereas lengths and word sizes count characters, so a length is multiplied by the
 * width before it is added to a position.
 */
#include "hrefwise/scan/modern_places.h"

#include "hrefwise/scan/style_text.h"
#include "shared/text/document_search.h"

namespace hrefwise::scan {
namespace {

using shared::text::CharAt;
using shared::text::DocumentBuffer;

constexpr std::string_view kImport = "@import";
// Every attribute name that the modern attribute search reads.
constexpr std::string_view kUrlAttributes[] = {"src",        "poster", "data", "action",
                                               "formaction", "cite",   "href", "xlink:href"};

// `to` is exclusive like region.end, so a range that fills the region fits; an empty range never
// does.
bool Holds(const ValueRegion& region, std::int64_t from, std::int64_t to) {
  return from >= region.start && to <= region.end && from < to;
}

// Compares just the characters of `word` and ignores what follows, so "refreshing" would match
// "refresh"; callers that need a whole word test its end themselves.
bool SameWord(const DocumentBuffer& document, std::int64_t from, std::string_view word) {
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (!shared::text::SameCharNoCase(
            CharAt(document, from + static_cast<std::int64_t>(i) * document.Width()), word[i])) {
      return false;
    }
  }
  return true;
}

bool IsRefreshTag(const DocumentBuffer& document, std::int64_t tag) {
  if (!IsWholeTagName(document, tag, "META")) {
    return false;
  }
  const auto equiv = AttributeValueRegion(document, tag, "http-equiv");
  if (!equiv) {
    return false;
  }
  const int w = document.Width();
  ValueRegion r = *equiv;
  // The cast keeps bytes from 0x80 up from turning negative where char is signed; they would then
  // be trimmed as spaces.
  while (r.start < r.end && static_cast<unsigned char>(CharAt(document, r.start)) <= ' ') {
    r.start += w;
  }
  while (r.end > r.start && static_cast<unsigned char>(CharAt(document, r.end - w)) <= ' ') {
    r.end -= w;
  }
  return (r.end - r.start) / w == 7 && SameWord(document, r.start, "refresh");
}

}  // namespace

std::optional<ValueRegion> AttributeValueRegion(const DocumentBuffer& document, std::int64_t tag,
                                                std::string_view name) {
  std::int64_t v = 0;
  if (shared::text::FindAttribute(document, name, tag, nullptr, &v) == 0) {
    return std::nullopt;
  }
  const int w = document.Width();
  const std::int64_t limit = shared::text::SearchLimit(document);
  const char quote = CharAt(document, v);
  if (quote == '"' || quote == '\'') {
    // Only the kind of quote that opened the value closes it, so an apostrophe inside double
    // quotes stays part of the value.
    for (std::int64_t p = v + w; p < limit; p += w) {
      if (CharAt(document, p) == quote) {
        return ValueRegion{v + w, p};
      }
    }
    return std::nullopt;
  }
  std::int64_t p = v;
  while (p < limit) {
    const char c = CharAt(document, p);
    if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '\'' || c == '>' || c == '<') {
      break;
    }
    p += w;
  }
  return ValueRegion{v, p};
}

bool IsWholeTagName(const DocumentBuffer& document, std::int64_t tag, std::string_view name) {
  const int w = document.Width();
  if (tag < 0 || CharAt(document, tag) != '<' || !SameWord(document, tag + w, name)) {
    return false;
  }
  // Skips "<" and the name: for "IMG" this is the fourth character after "<", so "<IMGX" is
  // refused.
  const char after = CharAt(document, tag + (static_cast<std::int64_t>(name.size()) + 1) * w);
  return static_cast<unsigned char>(after) <= ' ' || after == '/' || after == '>';
}

std::optional<ValueRegion> SrcsetValueAround(const DocumentBuffer& document, std::int64_t tag,
                                             std::int64_t valuePos, std::int64_t length) {
  const std::int64_t end = valuePos + length * document.Width();
  const bool link = IsWholeTagName(document, tag, "LINK");
  if (!link && !IsWholeTagName(document, tag, "IMG") && !IsWholeTagName(document, tag, "SOURCE")) {
    return std::nullopt;
  }
  const auto region = AttributeValueRegion(document, tag, link ? "imagesrcset" : "srcset");
  if (region && Holds(*region, valuePos, end)) {
    return region;
  }
  return std::nullopt;
}

std::int64_t SrcsetDescriptorsEnd(const DocumentBuffer& document, std::int64_t from,
                                  std::int64_t end) {
  // A ")" without an open "(" is ignored; a negative depth would hide the commas after it. An
  // unclosed "(" makes the descriptors run to `end`.
  int depth = 0;
  std::int64_t p = from;
  for (; p < end; p += document.Width()) {
    const char c = CharAt(document, p);
    if (c == '(') {
      ++depth;
    } else if (c == ')' && depth > 0) {
      --depth;
    } else if (c == ',' && depth == 0) {
      break;
    }
  }
  return p;
}

bool KindFitsDocument(const DocumentBuffer& document, const LinkRecord& record) {
  const int w = document.Width();
  const std::int64_t from = record.valuePos;
  const std::int64_t to = from + static_cast<std::int64_t>(record.valueLength) * w;
  switch (record.kind) {
    case LinkKind::Tag:
      return true;
    case LinkKind::Srcset:
      return record.quoteWidth == 0 &&
             SrcsetValueAround(document, record.tagPos, from, record.valueLength).has_value();
    case LinkKind::Attribute:
      if (record.tagPos < 0 || CharAt(document, record.tagPos) != '<') {
        return false;
      }
      for (std::string_view name : kUrlAttributes) {
        std::int64_t v = -1;
        // The value must begin exactly at the record's place; lying somewhere inside it, as for a
        // style value, is not enough.
        if (shared::text::FindAttribute(document, name, record.tagPos, nullptr, &v) > 0 &&
            v == from) {
          return true;
        }
      }
      return false;
    case LinkKind::StyleAttribute: {
      if (record.tagPos < 0 || CharAt(document, record.tagPos) != '<') {
        return false;
      }
      const auto style = AttributeValueRegion(document, record.tagPos, "style");
      return style && Holds(*style, from, to);
    }
    case LinkKind::Refresh: {
      if (!IsRefreshTag(document, record.tagPos)) {
        return false;
      }
      const auto content = AttributeValueRegion(document, record.tagPos, "content");
      return content && Holds(*content, from, to);
    }
    case LinkKind::Import: {
      if (record.tagPos != kStyleUrlTag) {
        return false;
      }
      // Steps back over the space to the last letter of the keyword, then six characters more to
      // its "@". In `@import "a.css"` at width 1, `from` is 8, p stops at 6 and the keyword starts
      // at 0. A negative start means there is no room for the keyword.
      std::int64_t p = from - w;
      while (p >= 0 && IsStyleSpace(CharAt(document, p))) {
        p -= w;
      }
      const std::int64_t keyword = p - static_cast<std::int64_t>(kImport.size() - 1) * w;
      return keyword >= 0 && SameWord(document, keyword, kImport);
    }
  }
  return false;
}

}  // namespace hrefwise::scan
