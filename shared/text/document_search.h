// The character-level searches over a document on which the tag scanner, the URL
// classification, the page, script and style scanners and the rewriter are built.
//
// None of them is an HTML parser: each is a scan with a few fixed rules about quotes,
// "<" and ">", and those rules decide what the program finds. All of them work the same
// in 8-bit and UTF-16 documents: positions are byte offsets and move by the character
// width w; letters compare without regard to ASCII case (SameCharNoCase). They allocate
// nothing beyond the value they return and never look outside the searchable text
// (SearchLimit): a position at or beyond it ends a search or a skip, whatever state the
// search is in, and a negative start finds nothing.
//
// Value outputs receive the characters taken, as 8-bit text without length limit; a
// character '\0' among them ends the text as a reader of NUL-terminated text would see
// it, while the counts returned still include every character taken.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "shared/text/document_buffer.h"

namespace shared::text {

// Where the block searched by FindInBlock ends.
enum class StopRule {
  StopAtTagStart = 0,  // at a "<" outside strings that is not followed by "="
  StopAtTagEnd = 1,    // at a ">" outside strings that is not followed by "="
  NoStop = 2,          // at the end of the document only
};

// What kind of value ExtractValue takes.
enum class ValueMode {
  TagValue = 0,     // attribute values and script strings: "<" and ">" end the value
  StyleValue = 1,   // the argument of "url(": "(" opens, ")" closes, "{" and "}" end it
  TagEndValue = 2,  // a tag name for the rewriter: ">" ends the value, "<" does not
};

// The position of the first "<" followed by `keyword` at or after `start`, or -1.
// Nothing is checked after the keyword: "A" finds "<A", "<a" and "<AREA". With an empty
// keyword the pattern is "<" alone and the search begins one character after `start`,
// so that a caller at a "<" steps to the next one.
std::int64_t FindTag(const DocumentBuffer& document, std::string_view keyword, std::int64_t start);

// Looks for the attribute `name` inside the tag whose "<" is at `tagPosition` and takes
// its value. Double-quoted, single-quoted and backslash-quote runs are skipped while the
// name is matched; a "<" or ">" not followed by "=" ends the tag. The name matches only
// as a whole name: after white space, a closing quote or "/" (or directly after a
// comment's "<!--"), and followed at once by "="; the first such place decides, so
// "srcset", "hreflang" and "data-href" are passed over. The value begins right after the "="; its
// position goes to `valuePosition` and its characters to `value` (either may be null). An opening
// quote is part of the value and counted, a closing one is not; control characters 1-31 are skipped
// and the character after them is taken without the stop tests. Returns the number of characters
// taken: 0 when the attribute is absent or its unquoted value is empty (name="" gives 1).
std::int64_t FindAttribute(const DocumentBuffer& document, std::string_view name,
                           std::int64_t tagPosition, std::string* value,
                           std::int64_t* valuePosition);

// The position of the first match of `keyword` (no "<" prefix) at or after `start` inside
// a block of style or script text, or -1 when the block or the document ends first.
// Double and single quotes not preceded by a backslash open and close strings, and the
// block end of `rule` counts only outside strings.
std::int64_t FindInBlock(const DocumentBuffer& document, std::string_view keyword,
                         std::int64_t start, StopRule rule);

// Takes the URL value that begins at `position`. It may open with a double quote, a
// single quote, a backslash and a quote (escaped), or in StyleValue mode "(" — each tested
// in turn at the advancing position. Control characters 0-31 are skipped and counted;
// the value ends at its closing delimiter (a backslash and a double quote for an escaped
// value, and also a backslash and a single quote for one opened that way), a space or a
// quote for an unquoted value, or at the mode's "<", ">", "{" or "}". `valueLength`
// receives the number of characters the value occupies in the document, delimiters and
// skipped characters included; `quoteWidth` the number of characters of the opening (and
// closing) delimiter: 0, 1 or 2. Returns the number of characters stored in `value`
// (delimiters excluded). When the document ends before the value does, or there is no
// value, the result, `value`, `valueLength` and `quoteWidth` are all 0/empty. Any output
// may be null.
std::int64_t ExtractValue(const DocumentBuffer& document, std::int64_t position, std::string* value,
                          ValueMode mode, std::int64_t* valueLength, std::int64_t* quoteWidth);

// The quote width that ExtractValue reads for a value at `position` in `mode`, from its
// opening delimiters alone (whether or not the value ends before the document does).
std::int64_t ValueOpeningWidth(const DocumentBuffer& document, std::int64_t position,
                               ValueMode mode);

// The position just after the first ">" at or after `start` that is not followed by "=";
// quotes are not considered. -1 when there is none.
std::int64_t FindTagEnd(const DocumentBuffer& document, std::int64_t start);

}  // namespace shared::text
