// Lines and columns of places in a document, as an editor counts them: lines end at LF,
// CRLF or a lone CR; a column counts characters (code points of UTF-8, one byte for each
// byte that is not part of valid UTF-8, the characters of a UTF-16 page with a surrogate
// pair as one); a byte-order mark is not counted and a tab counts one.
#pragma once

#include <cstdint>
#include <vector>

#include "shared/text/document_buffer.h"

namespace hrefwise::check {

struct LineColumn {
  std::int32_t line = 0;    // 1-based
  std::int32_t column = 0;  // 1-based
};

// The line and column of each byte offset of `positions` (in any order; the answers
// come in the same order) in one walk over the document up to the last of them. A
// position inside a character is that character's; one past the end is counted as if
// the text went on.
std::vector<LineColumn> LineColumnsAt(const shared::text::DocumentBuffer& document,
                                      const std::vector<std::uint32_t>& positions);

}  // namespace hrefwise::check
