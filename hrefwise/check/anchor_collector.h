// The anchors of an HTML page, the names a URL fragment can lead to: the `id` values of
// every tag and the `name` values of A tags (whole tag and attribute names, any letter
// case), outside comments and script blocks, with their character references decoded.
// Values are kept as UTF-8 and compared with letter case, as HTML compares them.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

#include "shared/text/document_buffer.h"

namespace hrefwise::check {

using AnchorSet = std::unordered_set<std::string>;

// The anchors of the page held in `text` (8-bit: its bytes as they stand).
AnchorSet CollectAnchors(std::string_view text);

// The anchors of a loaded page, 8-bit or UTF-16.
AnchorSet CollectAnchors(const shared::text::DocumentBuffer& document);

// True when fragment `name` (decoded, without its '#') leads somewhere on a page with
// `anchors`: the empty fragment and "top" (any letter case) always do.
bool HasAnchor(const AnchorSet& anchors, std::string_view name);

}  // namespace hrefwise::check
