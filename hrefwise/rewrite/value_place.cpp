#include "hrefwise/rewrite/value_place.h"

#include <cstdint>

#include "hrefwise/scan/modern_places.h"
#include "shared/text/document_search.h"

namespace hrefwise::rewrite {

using shared::text::CharAt;
using shared::text::DocumentBuffer;
using shared::text::ValueMode;

namespace {

// True when the value that the scanners read at the record's place, in `mode`, takes
// exactly the record's characters and opening.
bool ReadingTakesTheRecord(const DocumentBuffer& document, const scan::LinkRecord& record,
                           ValueMode mode) {
  std::int64_t length = 0;
  std::int64_t quoteWidth = 0;
  shared::text::ExtractValue(document, record.valuePos, nullptr, mode, &length, &quoteWidth);
  return length == record.valueLength && quoteWidth == record.quoteWidth;
}

// True when no character before the value's last `quoteWidth` ones would have ended it: a
// quoted value holds no closing delimiter of its opening, an unquoted one (a srcset
// candidate, a refresh URL) no quote, "<" or ">".
bool NothingEndsTheValueEarly(const DocumentBuffer& document, const scan::LinkRecord& record) {
  const std::int64_t width = document.Width();
  const std::int64_t start = record.valuePos;
  const std::int64_t inner = start + record.quoteWidth * width;
  const std::int64_t end =
      start + static_cast<std::int64_t>(record.valueLength - record.quoteWidth) * width;
  const char open = CharAt(document, start);
  const char quote = record.quoteWidth == 2 ? CharAt(document, start + width) : open;
  for (std::int64_t p = inner; p < end; p += width) {
    const char c = CharAt(document, p);
    switch (record.quoteWidth) {
      case 0:
        if (c == '"' || c == '\'' || c == '<' || c == '>') {
          return false;
        }
        break;
      case 1:
        if (c == (open == '(' ? ')' : open)) {
          return false;
        }
        break;
      default:
        if (c == '\\' &&
            (CharAt(document, p + width) == '"' || CharAt(document, p + width) == quote)) {
          return false;
        }
        break;
    }
  }
  return true;
}

}  // namespace

bool RecordFitsDocument(const DocumentBuffer& document, const scan::LinkRecord& record) {
  const std::int64_t limit = shared::text::SearchLimit(document);
  const std::int64_t width = document.Width();
  const std::int64_t valuePos = record.valuePos;
  if (record.quoteWidth < 0 || record.quoteWidth > 2 || valuePos % width != 0 ||
      valuePos >= limit || record.valueLength < record.quoteWidth + 1) {
    return false;
  }
  if (valuePos + static_cast<std::int64_t>(record.valueLength) * width > limit) {
    return false;
  }
  if (record.tagPos != scan::kScriptStringTag && record.tagPos != scan::kStyleUrlTag &&
      (record.tagPos < 0 || record.tagPos % width != 0 || record.tagPos >= valuePos ||
       CharAt(document, record.tagPos) != '<')) {
    return false;
  }
  // The mode of the value is not recorded: a width that either reading gives is sound.
  if (record.quoteWidth != ValueOpeningWidth(document, valuePos, ValueMode::TagValue) &&
      record.quoteWidth != ValueOpeningWidth(document, valuePos, ValueMode::StyleValue)) {
    return false;
  }
  // The value must end where a reading of these bytes ends it: a range run on past its
  // closing delimiter would replace the markup after it too.
  // (The scanners read a classic value as a style argument exactly where its tag position
  // says so.)
  switch (record.kind) {
    case scan::LinkKind::Tag:
      if (!ReadingTakesTheRecord(
              document, record,
              record.tagPos == scan::kStyleUrlTag ? ValueMode::StyleValue : ValueMode::TagValue)) {
        return false;
      }
      break;
    case scan::LinkKind::Attribute:
      if (!ReadingTakesTheRecord(document, record, ValueMode::TagValue)) {
        return false;
      }
      break;
    case scan::LinkKind::StyleAttribute:
      if (!ReadingTakesTheRecord(document, record, ValueMode::StyleValue)) {
        return false;
      }
      break;
    default:
      if (!NothingEndsTheValueEarly(document, record)) {
        return false;
      }
      break;
  }
  return scan::KindFitsDocument(document, record);
}

bool ValueIsClosed(const DocumentBuffer& document, const scan::LinkRecord& record) {
  const std::int64_t width = document.Width();
  const std::int64_t start = record.valuePos;
  const std::int64_t closer =
      start + static_cast<std::int64_t>(record.valueLength - record.quoteWidth) * width;
  const char open = CharAt(document, start);
  const char close = CharAt(document, closer);
  switch (record.quoteWidth) {
    case 1:
      return (open == '"' && close == '"') || (open == '\'' && close == '\'') ||
             (open == '(' && close == ')');
    case 2: {
      const char quote = CharAt(document, start + width);
      const char closeQuote = CharAt(document, closer + width);
      return open == '\\' && close == '\\' &&
             (closeQuote == '"' || (quote == '\'' && closeQuote == '\''));
    }
    default:
      return false;
  }
}

}  // namespace hrefwise::rewrite
