// Where a record's value stands in its document, as the rewriter and the plan reader see
// it: whether the place is one a scan of these bytes could have found, and whether the
// value was closed by the delimiter its opening asks for.
#pragma once

#include "hrefwise/scan/link_table.h"
#include "shared/text/document_buffer.h"

namespace hrefwise::rewrite {

// True when the record's place fits the document: its tag (tagPos -1 or -2, or a "<" on a
// character boundary before the value); its value on a character boundary, below the end,
// at least one character longer than its opening and wholly inside the searchable text;
// and a quote width of 0, 1 or 2 equal to the width of the opening found at `valuePos`
// (read as a tag value or as a style "url(" argument); and a kind that fits the bytes
// there (scan::KindFitsDocument). A record that does not fit is
// never written: it could only come from other bytes or from a plan made by hand.
bool RecordFitsDocument(const shared::text::DocumentBuffer& document,
                        const scan::LinkRecord& record);

// True when the value's last `quoteWidth` characters are the closing delimiter that its
// first `quoteWidth` characters ask for: '"' for '"', "'" for "'", ")" for "(", a
// backslash and a double quote for a backslash and a quote (also a backslash and a single
// quote for one opened that way). False for an unquoted value and for one that a tag end
// or the end of the document cut off. The record must fit the document.
bool ValueIsClosed(const shared::text::DocumentBuffer& document, const scan::LinkRecord& record);

}  // namespace hrefwise::rewrite
