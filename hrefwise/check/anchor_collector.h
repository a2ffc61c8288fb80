// The anchors of HTML pages, the names a URL fragment can lead to: the `id` values of
// every tag and the `name` values of A tags (whole tag and attribute names, any letter
// case), outside comments and script blocks, with their character references decoded.
// Values are UTF-8 and compared with letter case, as HTML compares them.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "hrefwise/scan/document_index.h"
#include "shared/text/document_buffer.h"

namespace hrefwise::check {

// Hands each anchor of the page held in `text` (8-bit: its bytes as they stand) to
// `found`; the view is valid during the call only.
void ForEachAnchor(std::string_view text, const std::function<void(std::string_view)>& found);
// The same with the places of every "<" of `text` given, in order (a scan's table of the
// page, DocumentIndex::TagStarts): the text is not searched for them.
void ForEachAnchor(std::string_view text, const std::vector<std::uint32_t>& tagStarts,
                   const std::function<void(std::string_view)>& found);

// The anchors of the pages of a check, kept as 64-bit digests of (page, name): a page of
// a documentation tree has hundreds of them, and no text of them is needed again. Two
// different anchors sharing a digest is as likely as a chance hit of 2^-64 per lookup.
class AnchorIndex {
 public:
  // Reads the anchors of a loaded page (8-bit or UTF-16) and notes the page as read.
  void AddPage(std::int32_t page, const shared::text::DocumentBuffer& document);
  // The digests of a page's anchors, worked out apart from any index (on any thread).
  static std::vector<std::uint64_t> PageDigests(std::int32_t page,
                                                const shared::text::DocumentBuffer& document);
  // The same, read by the scan's index of the page (its table of the "<").
  static std::vector<std::uint64_t> PageDigests(std::int32_t page,
                                                const scan::DocumentIndex& index);
  // Notes the page as read with the anchors of those digests.
  void AddDigests(std::int32_t page, const std::vector<std::uint64_t>& digests);
  bool PageRead(std::int32_t page) const;
  // True when fragment `name` (decoded, without '#') leads somewhere on `page`.
  bool Has(std::int32_t page, std::string_view name) const;
  // The same over the digests of one page alone, sorted.
  static bool SortedHave(const std::vector<std::uint64_t>& sortedDigests, std::int32_t page,
                         std::string_view name);

 private:
  void Add(std::uint64_t digest);
  static std::uint64_t Digest(std::int32_t page, std::string_view name);

  std::vector<bool> read_;
  std::vector<std::uint64_t> slots_;  // open addressing; 0 is an empty slot
  std::size_t used_ = 0;
};

// The empty fragment and "top" (any letter case) lead to the page itself, anchors or not.
bool AlwaysPresent(std::string_view name);

}  // namespace hrefwise::check
