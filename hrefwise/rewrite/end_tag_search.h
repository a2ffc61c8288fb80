// The searches with which the rewriter finds the end tag of an element whose start tag it
// removed. They pass over HTML comments: a "</a>" that a comment holds is text of the
// comment, and removing it would cut bytes out of the comment and leave the element's
// real end tag behind.
#pragma once

#include <cstdint>
#include <string_view>

#include "shared/text/document_buffer.h"

namespace hrefwise::rewrite {

// As FindTag (a "<" followed by `keyword`, a prefix that ignores letter case), but a
// match inside a comment that opens at or after `start` is passed over. A comment runs
// from its "<!--" to the first "-->" after the "<!" ("<!-->" closes at once); one that
// never closes runs to the end of the document. `start` itself counts as outside any
// comment, so a start tag that stood in a comment finds its end tag in that comment.
// `keyword` must not be empty.
std::int64_t FindTagOutsideComments(const shared::text::DocumentBuffer& document,
                                    std::string_view keyword, std::int64_t start);

}  // namespace hrefwise::rewrite
