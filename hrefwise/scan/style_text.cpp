#include "hrefwise/scan/style_text.h"

#include <string>

#include "hrefwise/scan/classify_url.h"

namespace hrefwise::scan {
namespace {

using shared::text::CharAt;

constexpr std::string_view kCommentOpener = "!--";
constexpr std::string_view kImport = "@import";

}  // namespace

BlockStart FindBlockStart(const DocumentIndex& index, std::int64_t& tag) {
  const std::int64_t next = index.FindTag("", tag);
  // The next "<" is the first comment opener from the tag exactly when it opens a
  // comment; with no "<" after the tag at all the block has no comment (and the tag
  // search must not restart from a negative position).
  if (index.TagAt(kCommentOpener, next)) {
    tag = next;
    return BlockStart{next, shared::text::StopRule::StopAtTagEnd};
  }
  return BlockStart{shared::text::FindTagEnd(index.document(), tag),
                    shared::text::StopRule::StopAtTagStart};
}

bool IsStyleSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::int64_t StyleUrlValuePos(const shared::text::DocumentBuffer& document,
                              std::int64_t parenthesis) {
  const int w = document.Width();
  std::int64_t p = parenthesis + w;
  while (IsStyleSpace(CharAt(document, p))) {
    p += w;
  }
  const char first = CharAt(document, p);
  return first == '"' || first == '\'' ? p : parenthesis;
}

std::int32_t ScanImports(const ScanContext& context, const shared::text::DocumentBuffer& document,
                         std::int32_t fileIndex, std::int64_t start, shared::text::StopRule rule) {
  const int w = document.Width();
  const auto keyword = static_cast<std::int64_t>(kImport.size());
  std::int32_t count = 0;
  std::string text;
  for (std::int64_t at = shared::text::FindInBlock(document, kImport, start, rule); at >= 0;
       at = shared::text::FindInBlock(document, kImport, at + keyword * w, rule)) {
    std::int64_t p = at + keyword * w;
    while (IsStyleSpace(CharAt(document, p))) {
      p += w;
    }
    const char quote = CharAt(document, p);
    if (quote != '"' && quote != '\'') {
      continue;  // "@import url(...)" is a url( argument, found as one
    }
    std::int64_t length = 0;
    std::int64_t width = 0;
    shared::text::ExtractValue(document, p, &text, shared::text::ValueMode::StyleValue, &length,
                               &width);
    if (length == 0) {
      continue;
    }
    count += ClassifyFoundValue(
        context, document, fileIndex, kStyleUrlTag,
        FoundValue{static_cast<std::uint32_t>(p), static_cast<std::int32_t>(length),
                   static_cast<std::int32_t>(width), text, LinkKind::Import});
  }
  return count;
}

}  // namespace hrefwise::scan
