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
// 8-bit document; in a UTF-16 document its UTF-8 characters as their units, low byte
// first, and any other byte as its Windows-1252 character: AppendTextAsUtf16), then its last
// `quoteWidth` characters when they close the value (value_place.h). A value that a tag
// end cut off gets no closer: its last characters are part of the old value, not a
// delimiter. The record must fit the document (RecordFitsDocument).
std::string BuildValueText(const shared::text::DocumentBuffer& document,
                           const scan::LinkRecord& record, std::string_view newText);

// `text` (a new value in the newText format, without the marker) as the record's place
// can hold it: what would end the value there (scan::OpeningAt: its closing quote, "<",
// ">", and ")", "{" and "}" of a style argument), a space where no quotes enclose the
// value, and the control characters that a reader of the value passes over, written as
// percent escapes, which lead to the same file. Two double quotes
// around the text of a value without quotes are the delimiters that the text brings:
// they stay, and what they enclose is escaped as the value's text. The scan's proposals
// hold none of these; texts that the user typed, chose or put into a plan may.
std::string HoldableValueText(const shared::text::DocumentBuffer& document,
                              const scan::LinkRecord& record, std::string_view text);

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
