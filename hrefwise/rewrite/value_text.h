// The pieces from which the rewriter builds a replaced value: the value's own delimiters
// around the new text, the text converted to the document's width, and the rule that
// turns a local reference into one relative to the document.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "hrefwise/rewrite/byte_sink.h"
#include "hrefwise/scan/link_table.h"
#include "shared/text/document_buffer.h"
#include "shared/text/path_style.h"

namespace hrefwise::rewrite {

// The bytes that take the place of the record's value: its first `quoteWidth`
// characters (the opening delimiter) as they stand, then `newText` (byte for byte in an
// 8-bit document; in a UTF-16 document each byte on its own mapped to one unit through
// the code page, low byte first, '_' for a byte without a unit), then its last
// `quoteWidth` characters when they close the value (value_place.h). A value that a tag
// end cut off gets no closer: its last characters are part of the old value, not a
// delimiter. The record must fit the document (RecordFitsDocument).
std::string BuildValueText(const shared::text::DocumentBuffer& document,
                           const scan::LinkRecord& record, std::string_view newText);

// Writes the document from `writePos` up to the record's value, then the built value,
// and moves `writePos` past the old value. False when a write failed.
bool WriteNewValue(const shared::text::DocumentBuffer& document, ByteSink& output,
                   std::int64_t& writePos, std::string_view newText,
                   const scan::LinkRecord& record);

// Writes the document's bytes from `from` up to `to` (nothing when `to` <= `from`).
bool WriteRange(const shared::text::DocumentBuffer& document, ByteSink& output, std::int64_t from,
                std::int64_t to);

// The relative-path rule for a replacement text `text` written into the document at
// `documentPath`: a "file://" URL (optionally in double quotes) is made relative in URL
// form; any other URL stays as it is; an absolute file path (optionally in double
// quotes) is made relative in file-path form; everything else stays as it is. An
// absolute file path is a drive path ("C:\...") in the Windows style and a path that
// begins with '/' in the Posix style.
std::string ApplyRelativePathRule(std::string_view documentPath, std::string_view text,
                                  shared::text::PathStyle style);

}  // namespace hrefwise::rewrite
