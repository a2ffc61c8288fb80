/*
 * Searches a document once per tag kind and passes the chosen attribute of the tags it finds to
 * ClassifyUrl, adding the results to a running count. The passes share the caller's DocumentIndex,
 * and each starts again at position 0, so records come out grouped by kind, not in document order.
 * The two functions at the end answer single questions for callers that hold only a buffer,
 * through an index that lives for that one call.
 */
#include "hrefwise/scan/tag_scanner.h"

#include "hrefwise/scan/classify_url.h"
#include "shared/text/document_search.h"

namespace hrefwise::scan {
namespace {

constexpr std::string_view kScriptTag = "SCRIPT";

// Classifies the value of `attribute` in the tag at `tag`, if it has one.
std::int32_t ClassifyAttribute(const ScanContext& context, const DocumentIndex& index,
                               std::int32_t fileIndex, std::int64_t tag,
                               std::string_view attribute) {
  std::int64_t valuePos = 0;
  if (shared::text::FindAttribute(index.document(), attribute, tag, nullptr, &valuePos) == 0) {
    return 0;
  }
  return ClassifyUrl(context, index.document(), fileIndex, static_cast<std::int32_t>(tag),
                     static_cast<std::uint32_t>(valuePos));
}

}  // namespace

std::int32_t ScanTags(const ScanContext& context, DocumentIndex& index, std::int32_t fileIndex,
                      std::int32_t count, std::int32_t& step, std::int32_t steps, bool takeAll) {
  for (const TagKind& kind : kTagKinds) {
    context.observer.SetStepProgress(step, steps);
    ++step;
    // The poll comes before the kind is searched, when step has already moved on. As the count
    // starts at 1, a stop before the first record returns -1, which a finished scan cannot be
    // confused with.
    if (context.observer.PollEscape()) {
      return -count;
    }
    // SCRIPT tags are followed from closer to closer, so a "<script" written inside a block's own
    // text is not taken for a tag. takeAll has no influence here.
    if (kind.tag == kScriptTag) {
      std::int64_t t = index.FindTag(kScriptTag, 0);
      while (t >= 0) {
        count += ClassifyAttribute(context, index, fileIndex, t, kind.attribute);
        const std::int64_t closer = index.FindScriptCloser(t);
        if (closer < 0) {
          break;
        }
        t = index.FindTag(kScriptTag, closer);
      }
      continue;
    }
    const auto next = [&](std::int64_t start) {
      return takeAll ? index.FindTag(kind.tag, start)
                     : index.FindTagOutsideScripts(kind.tag, start);
    };
    // The next tag of the kind starts after the "<" of this one: searching from the
    // character after it finds exactly what searching from the next "<" would.
    for (std::int64_t t = next(0); t >= 0; t = next(t + index.Width())) {
      count += ClassifyAttribute(context, index, fileIndex, t, kind.attribute);
    }
  }
  return count;
}

std::int64_t FindTagOutsideScripts(const shared::text::DocumentBuffer& document,
                                   std::string_view name, std::int64_t start) {
  DocumentIndex index(document);
  return index.FindTagOutsideScripts(name, start);
}

bool IsInScriptComment(const shared::text::DocumentBuffer& document, std::int64_t position) {
  DocumentIndex index(document);
  return index.IsInScriptComment(position);
}

}  // namespace hrefwise::scan
