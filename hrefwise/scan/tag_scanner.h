// The tag scanner: the URLs that HTML tags carry in their attributes, fifteen tag kinds
// searched one after another, every value handed to classification.
//
// Tag and attribute names match as prefixes without regard to ASCII case, so the search
// for "<A" also reaches "<AREA" and "<APPLET", and the search for "<FRAME" a FRAMESET;
// such values are classified once per search that reaches them. HTML comments are not
// skipped. Tags inside script blocks are skipped unless the take-all flag is set; the
// "src" of SCRIPT tags is taken block by block, the search ending at the first block
// without a closer.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "hrefwise/scan/document_index.h"
#include "hrefwise/scan/scan_options.h"
#include "shared/text/document_buffer.h"

namespace hrefwise::scan {

struct TagKind {
  std::string_view tag;
  std::string_view attribute;
};

// The tag kinds in the order they are searched.
inline constexpr std::array<TagKind, 15> kTagKinds = {{
    {"A", "href"},
    {"APPLET", "src"},
    {"AREA", "href"},
    {"BGSOUND", "src"},
    {"EMBED", "src"},
    {"FRAME", "src"},
    {"IFRAME", "src"},
    {"IMG", "src"},
    {"INPUT", "src"},
    {"LINK", "href"},
    {"SCRIPT", "src"},
    {"BODY", "background"},
    {"TABLE", "background"},
    {"TD", "background"},
    {"TR", "background"},
}};

// Scans the tags of one document. `count` is the caller's running count (it passes 1);
// the result is that count plus every record classification made, or its negation when
// Esc was reported at a step boundary (the records made so far stay). `step` is advanced
// by one per tag kind; `steps` is what the per-file bar shows.
std::int32_t ScanTags(const ScanContext& context, DocumentIndex& index, std::int32_t fileIndex,
                      std::int32_t count, std::int32_t& step, std::int32_t steps, bool takeAll);

// The next "<" + `name` at or after `start` outside script blocks, or -1 (see
// DocumentIndex::FindTagOutsideScripts).
std::int64_t FindTagOutsideScripts(const shared::text::DocumentBuffer& document,
                                   std::string_view name, std::int64_t start);

// True when `position` of script text lies in a comment: after a "//" on the same line
// (strings are not considered), or inside a block comment, judged by the next "*/" and
// "/*" after it. A "/*" ahead with no "*/" after it counts as commented.
bool IsInScriptComment(const shared::text::DocumentBuffer& document, std::int64_t position);

}  // namespace hrefwise::scan
