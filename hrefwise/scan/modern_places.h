// Where the values of the modern link kinds stand in a document: the text of an attribute
// value, and whether a record's kind fits the bytes at its place (so that a plan cannot
// have the rewriter remove a tag or a srcset candidate where there is none).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "hrefwise/scan/link_table.h"
#include "shared/text/document_buffer.h"

namespace hrefwise::scan {

// The text of an attribute value: between its quotes, or the whole unquoted value.
struct ValueRegion {
  std::int64_t start;
  std::int64_t end;  // the closing quote, or the character after an unquoted value
};

// The value of attribute `name` (a whole name) of the tag whose "<" is at `tag`; nothing
// when the tag has no such attribute, its unquoted value is empty or its quoted value is
// never closed.
std::optional<ValueRegion> AttributeValueRegion(const shared::text::DocumentBuffer& document,
                                                std::int64_t tag, std::string_view name);

// True when the tag name at the "<" at `tag` is `name` whole (letter case aside).
bool IsWholeTagName(const shared::text::DocumentBuffer& document, std::int64_t tag,
                    std::string_view name);

// The srcset (IMG, SOURCE) or imagesrcset (LINK) value of the tag at `tag` that holds
// the `length` characters from `valuePos`.
std::optional<ValueRegion> SrcsetValueAround(const shared::text::DocumentBuffer& document,
                                             std::int64_t tag, std::int64_t valuePos,
                                             std::int64_t length);

// Where the descriptors of a srcset candidate that run from `from` end: at the next comma
// outside parentheses before `end`, or at `end`.
std::int64_t SrcsetDescriptorsEnd(const shared::text::DocumentBuffer& document, std::int64_t from,
                                  std::int64_t end);

// True when the record's kind fits the bytes at its place: a classic record always (its
// place is checked by the rewriter's own rules); a srcset candidate inside the srcset of
// its tag; an attribute record at the value of one of the modern URL attributes; a style
// attribute record inside its tag's style value; a refresh record inside the content of
// a refresh META tag; an import record right after "@import" of style text.
bool KindFitsDocument(const shared::text::DocumentBuffer& document, const LinkRecord& record);

}  // namespace hrefwise::scan
