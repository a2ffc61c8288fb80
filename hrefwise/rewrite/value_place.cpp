#include "hrefwise/rewrite/value_place.h"

#include <cstdint>

#include "hrefwise/scan/modern_places.h"
#include "shared/text/document_search.h"

namespace hrefwise::rewrite {

using shared::text::CharAt;
using shared::text::DocumentBuffer;
using shared::text::ValueMode;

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
