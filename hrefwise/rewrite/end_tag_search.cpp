/*
 * Finds a tag by leaping over comments: the nearest match is returned unless a comment opens
 * before it, in which case the search goes on behind that comment's end.
 */
#include "hrefwise/rewrite/end_tag_search.h"

#include "shared/text/document_search.h"

namespace hrefwise::rewrite {

using shared::text::DocumentBuffer;
using shared::text::FindInBlock;
using shared::text::FindTag;
using shared::text::StopRule;

std::int64_t FindTagOutsideComments(const DocumentBuffer& document, std::string_view keyword,
                                    std::int64_t start) {
  const std::int64_t w = document.Width();
  std::int64_t from = start;
  std::int64_t match = FindTag(document, keyword, from);
  while (match != -1) {
    const std::int64_t comment = FindTag(document, "!--", from);
    if (comment == -1 || comment > match) {
      return match;
    }
    // Two characters on lies just past "<!", so the opening's own dashes can be part of the "-->"
    // found.
    const std::int64_t close = FindInBlock(document, "-->", comment + 2 * w, StopRule::NoStop);
    if (close == -1) {
      return -1;
    }
    // Each pass moves past one comment; a match already beyond it still holds.
    from = close + 3 * w;
    if (match < from) {
      match = FindTag(document, keyword, from);
    }
  }
  return -1;
}

}  // namespace hrefwise::rewrite
