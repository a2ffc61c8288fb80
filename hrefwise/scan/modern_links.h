// The modern link search: the links of today's pages that the fifteen classic tag kinds
// never see. Five steps, each one step of the per-file bar:
//   1. the candidates of srcset (IMG, SOURCE) and imagesrcset (LINK), one record each;
//   2. the URL attributes of media, forms, quotations and SVG (kModernAttributes, the
//      href and xlink:href of A tags inside an svg element, and xlink:href of any tag);
//   3. every "url(" argument inside a style attribute of any tag;
//   4. the URL of a refresh meta tag's content;
//   5. the @import strings of STYLE blocks.
// Tag and attribute names match whole, without regard to ASCII case. Tags inside script
// blocks are skipped unless the take-all flag is set. No value makes a record where a
// record of the same file already stands at the same place.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "hrefwise/scan/document_index.h"
#include "hrefwise/scan/scan_options.h"

namespace hrefwise::scan {

inline constexpr std::int32_t kModernLinkSteps = 5;

struct ModernAttribute {
  std::string_view tag;
  std::string_view attribute;
};

// The tag and attribute pairs of step 2 that hold for a tag anywhere in the page.
inline constexpr std::array<ModernAttribute, 17> kModernAttributes = {{
    {"SOURCE", "src"},
    {"VIDEO", "src"},
    {"AUDIO", "src"},
    {"TRACK", "src"},
    {"VIDEO", "poster"},
    {"OBJECT", "data"},
    {"FORM", "action"},
    {"BUTTON", "formaction"},
    {"INPUT", "formaction"},
    {"BLOCKQUOTE", "cite"},
    {"Q", "cite"},
    {"INS", "cite"},
    {"DEL", "cite"},
    {"USE", "href"},
    {"USE", "xlink:href"},
    {"IMAGE", "href"},
    {"IMAGE", "xlink:href"},
}};

// Runs the five steps over the document of `index`, as ScanTags runs its fifteen: the
// result is `count` plus the records made, or its negation when Esc was reported at a
// step boundary; `step` advances by one per step.
std::int32_t ScanModernLinks(const ScanContext& context, DocumentIndex& index,
                             std::int32_t fileIndex, std::int32_t count, std::int32_t& step,
                             std::int32_t steps, bool takeAll);

}  // namespace hrefwise::scan
