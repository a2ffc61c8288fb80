// The pieces of style and script text that several scanners share: where the text of a
// STYLE or SCRIPT block begins and what ends it, where a "url(" argument's value begins,
// and the @import strings of style text.
#pragma once

#include <cstdint>

#include "hrefwise/scan/document_index.h"
#include "hrefwise/scan/scan_options.h"
#include "shared/text/document_buffer.h"
#include "shared/text/document_search.h"

namespace hrefwise::scan {

// Where the text of the STYLE or SCRIPT block whose tag is at `tag` begins and what ends
// it. A block whose text opens with a comment is searched to the comment's end, any
// other to the next "<" outside strings. `tag` moves to the comment when there is one.
struct BlockStart {
  std::int64_t start;
  shared::text::StopRule rule;
};
BlockStart FindBlockStart(const DocumentIndex& index, std::int64_t& tag);

// White space as style text knows it.
bool IsStyleSpace(char c);

// Where the value of the "url(" argument whose "(" is at `parenthesis` begins: at its
// quote when the argument opens, after optional white space, with a double or single
// quote (the value is then the quoted string, so that a rewrite keeps "url(", the quotes
// and ")"), else at the "(" itself.
std::int64_t StyleUrlValuePos(const shared::text::DocumentBuffer& document,
                              std::int64_t parenthesis);

// Classifies the string of every `@import "x"` and `@import 'x'` of the style text from
// `start` to the end that `rule` sets (records of the import kind). Returns the number
// of records made.
std::int32_t ScanImports(const ScanContext& context, const shared::text::DocumentBuffer& document,
                         std::int32_t fileIndex, std::int64_t start, shared::text::StopRule rule);

}  // namespace hrefwise::scan
