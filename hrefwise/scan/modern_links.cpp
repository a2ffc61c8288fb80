#include "hrefwise/scan/modern_links.h"

#include <cstring>
#include <optional>
#include <string>
#include <unordered_set>

#include "hrefwise/scan/classify_url.h"
#include "hrefwise/scan/modern_places.h"
#include "hrefwise/scan/style_text.h"
#include "shared/text/document_search.h"

namespace hrefwise::scan {
namespace {

using shared::text::CharAt;
using shared::text::DocumentBuffer;
using shared::text::SameCharNoCase;

struct SrcsetHolder {
  std::string_view tag;
  std::string_view attribute;
};
constexpr SrcsetHolder kSrcsetHolders[] = {
    {"IMG", "srcset"}, {"SOURCE", "srcset"}, {"LINK", "imagesrcset"}};

constexpr std::string_view kSvgTag = "SVG";
constexpr std::string_view kSvgCloser = "/SVG";
constexpr std::string_view kLinkTag = "A";
constexpr std::string_view kHref = "href";
constexpr std::string_view kXlinkHref = "xlink:href";
constexpr std::string_view kStyleAttribute = "style";
constexpr std::string_view kStyleUrl = "url(";
constexpr std::string_view kMetaTag = "META";
constexpr std::string_view kHttpEquiv = "http-equiv";
constexpr std::string_view kRefresh = "refresh";
constexpr std::string_view kContent = "content";
constexpr std::string_view kUrlWord = "url";
constexpr std::string_view kStyleTag = "STYLE";

// White space between srcset candidates and inside a refresh content; control
// characters count as white space there.
bool IsSpace(char c) {
  return c != '\0' && static_cast<unsigned char>(c) <= ' ';
}

// The characters of the value from `from` to `to`, control characters dropped.
void TakeText(const DocumentBuffer& document, std::int64_t from, std::int64_t to,
              std::string& text) {
  text.clear();
  for (std::int64_t p = from; p < to; p += document.Width()) {
    const char c = CharAt(document, p);
    if (static_cast<unsigned char>(c) >= ' ') {
      text.push_back(c);
    }
  }
}

using Region = ValueRegion;

class ModernLinkSearch {
 public:
  ModernLinkSearch(const ScanContext& context, DocumentIndex& index, std::int32_t fileIndex,
                   bool takeAll)
      : context_(context),
        index_(index),
        document_(index.document()),
        w_(index.Width()),
        fileIndex_(fileIndex),
        takeAll_(takeAll) {
    for (std::int32_t record : context.table.RecordsOfFile(fileIndex)) {
      taken_.insert(context.table.record(record).valuePos);
    }
  }

  std::int32_t Srcsets() {
    std::int32_t count = 0;
    for (const SrcsetHolder& holder : kSrcsetHolders) {
      ForEachTag(holder.tag, [&](std::int64_t t) {
        if (const auto region = AttributeValueRegion(document_, t, holder.attribute)) {
          count += SrcsetCandidates(t, *region);
        }
      });
    }
    return count;
  }

  std::int32_t Attributes() {
    std::int32_t count = 0;
    for (const ModernAttribute& pair : kModernAttributes) {
      ForEachTag(pair.tag, [&](std::int64_t t) { count += AttributeValue(t, pair.attribute); });
    }
    // The links of an svg element's A tags.
    for (std::int64_t s = Next(kSvgTag, 0); s >= 0;) {
      if (!IsWholeTagName(s, kSvgTag)) {
        s = Next(kSvgTag, s + w_);
        continue;
      }
      const std::int64_t closer = index_.FindTag(kSvgCloser, s);
      for (std::int64_t a = Next(kLinkTag, s); a >= 0 && (closer < 0 || a < closer);
           a = Next(kLinkTag, a + w_)) {
        if (IsWholeTagName(a, kLinkTag)) {
          count += AttributeValue(a, kHref);
          count += AttributeValue(a, kXlinkHref);
        }
      }
      if (closer < 0) {
        break;
      }
      s = Next(kSvgTag, closer);
    }
    ForEachTagWithAttribute(kXlinkHref,
                            [&](std::int64_t t) { count += AttributeValue(t, kXlinkHref); });
    return count;
  }

  std::int32_t StyleAttributes() {
    std::int32_t count = 0;
    std::string text;
    ForEachTagWithAttribute(kStyleAttribute, [&](std::int64_t t) {
      const auto region = AttributeValueRegion(document_, t, kStyleAttribute);
      if (!region) {
        return;
      }
      for (std::int64_t u = FindIn(kStyleUrl, region->start, region->end); u >= 0;) {
        const std::int64_t pos = StyleUrlValuePos(document_, u + 3 * w_);
        std::int64_t length = 0;
        std::int64_t width = 0;
        shared::text::ExtractValue(document_, pos, &text, shared::text::ValueMode::StyleValue,
                                   &length, &width);
        const std::int64_t after = pos + length * w_;
        if (length > 0 && after <= region->end) {
          count += Classify(
              t, FoundValue{static_cast<std::uint32_t>(pos), static_cast<std::int32_t>(length),
                            static_cast<std::int32_t>(width), text, LinkKind::StyleAttribute});
        }
        u = FindIn(kStyleUrl, std::max(after, u + static_cast<std::int64_t>(kStyleUrl.size()) * w_),
                   region->end);
      }
    });
    return count;
  }

  std::int32_t Refreshes() {
    std::int32_t count = 0;
    std::string text;
    ForEachTag(kMetaTag, [&](std::int64_t t) {
      const auto equiv = AttributeValueRegion(document_, t, kHttpEquiv);
      const auto content = equiv ? AttributeValueRegion(document_, t, kContent) : std::nullopt;
      if (!content || !EqualsTrimmed(*equiv, kRefresh)) {
        return;
      }
      const auto url = RefreshUrl(*content);
      if (!url) {
        return;
      }
      TakeText(document_, url->start, url->end, text);
      count += Classify(t, FoundValue{static_cast<std::uint32_t>(url->start),
                                      static_cast<std::int32_t>((url->end - url->start) / w_), 0,
                                      text, LinkKind::Refresh});
    });
    return count;
  }

  std::int32_t Imports() {
    std::int32_t count = 0;
    for (std::int64_t g = Next(kStyleTag, 0); g >= 0; g = Next(kStyleTag, index_.FindTag("", g))) {
      if (IsWholeTagName(g, kStyleTag)) {
        const BlockStart block = FindBlockStart(index_, g);
        count += ScanImports(context_, document_, fileIndex_, block.start, block.rule);
      }
    }
    return count;
  }

 private:
  std::int64_t Next(std::string_view tag, std::int64_t start) {
    return takeAll_ ? index_.FindTag(tag, start) : index_.FindTagOutsideScripts(tag, start);
  }

  bool IsWholeTagName(std::int64_t t, std::string_view name) const {
    return scan::IsWholeTagName(document_, t, name);
  }

  template <typename Visit>
  void ForEachTag(std::string_view name, Visit visit) {
    for (std::int64_t t = Next(name, 0); t >= 0; t = Next(name, t + w_)) {
      if (IsWholeTagName(t, name)) {
        visit(t);
      }
    }
  }

  // Every start tag (a "<" followed by a letter) whose attribute `name` (a whole name)
  // is found by FindAttribute, in document order. In an 8-bit document the places where
  // the name stands before an "=" are found first (one memchr pass over the "="), and
  // only their tags are looked at; a page without the attribute costs that pass alone.
  template <typename Visit>
  void ForEachTagWithAttribute(std::string_view name, Visit visit) {
    if (w_ == 2) {
      if (!Mentions(name)) {
        return;
      }
      std::int64_t t = CharAt(document_, 0) == '<' ? 0 : Next("", 0);
      for (; t >= 0; t = Next("", t)) {
        if (IsStartTag(t) &&
            shared::text::FindAttribute(document_, name, t, nullptr, nullptr) > 0) {
          visit(t);
        }
      }
      return;
    }
    const char* data = document_.bytes.data();
    const std::int64_t limit = shared::text::SearchLimit(document_);
    const auto length = static_cast<std::int64_t>(name.size());
    std::int64_t lastTag = -1;
    for (std::int64_t p = length; p < limit;) {
      const void* hit = std::memchr(data + p, '=', static_cast<std::size_t>(limit - p));
      if (hit == nullptr) {
        break;
      }
      const std::int64_t equals = static_cast<const char*>(hit) - data;
      p = equals + 1;
      if (equals < length || !SameWordAt(equals - length, name)) {
        continue;
      }
      // The tag is the nearest "<" before the name whose attribute search ends at this
      // "=" (a "<" inside an earlier quoted value is passed over).
      std::int64_t t = equals - length;
      for (int tries = 0; tries < 8; ++tries) {
        do {
          --t;
        } while (t >= 0 && data[t] != '<');
        if (t < 0) {
          break;
        }
        std::int64_t v = -1;
        if (IsStartTag(t) && shared::text::FindAttribute(document_, name, t, nullptr, &v) > 0 &&
            v == equals + 1) {
          if (t != lastTag && IsTaken(t)) {
            lastTag = t;
            visit(t);
          }
          break;
        }
        if (t == 0) {
          break;
        }
      }
    }
  }

  bool IsStartTag(std::int64_t t) const {
    const char first = CharAt(document_, t + w_);
    return (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z');
  }

  // True when the tag at `t` counts: every tag with the take-all flag, else one outside
  // script blocks.
  bool IsTaken(std::int64_t t) {
    return takeAll_ || t == 0 || index_.FindTagOutsideScripts("", t - w_) == t;
  }

  bool SameWordAt(std::int64_t p, std::string_view word) const {
    for (std::size_t i = 0; i < word.size(); ++i) {
      if (!SameCharNoCase(CharAt(document_, p + static_cast<std::int64_t>(i) * w_), word[i])) {
        return false;
      }
    }
    return true;
  }

  // True when `word` stands anywhere in the document: a page without it needs no pass
  // over all of its tags.
  bool Mentions(std::string_view word) const {
    return shared::text::FindInBlock(document_, word, 0, shared::text::StopRule::NoStop) >= 0;
  }

  // The first `word` (letter case aside) at or after `from` that ends before `end`, or -1.
  std::int64_t FindIn(std::string_view word, std::int64_t from, std::int64_t end) const {
    const auto length = static_cast<std::int64_t>(word.size()) * w_;
    for (std::int64_t p = from; p + length <= end; p += w_) {
      std::size_t i = 0;
      while (i < word.size() &&
             SameCharNoCase(CharAt(document_, p + static_cast<std::int64_t>(i) * w_), word[i])) {
        ++i;
      }
      if (i == word.size()) {
        return p;
      }
    }
    return -1;
  }

  bool EqualsTrimmed(Region region, std::string_view word) const {
    while (region.start < region.end && IsSpace(CharAt(document_, region.start))) {
      region.start += w_;
    }
    while (region.end > region.start && IsSpace(CharAt(document_, region.end - w_))) {
      region.end -= w_;
    }
    return (region.end - region.start) / w_ == static_cast<std::int64_t>(word.size()) &&
           FindIn(word, region.start, region.end) == region.start;
  }

  // The URL of a refresh content "N; url=..." (or "N, URL=...", or "N;..." without the
  // word), without quotes of its own around it and without white space after it.
  std::optional<Region> RefreshUrl(Region content) const {
    std::int64_t p = content.start;
    const auto skipSpace = [&] {
      while (p < content.end && IsSpace(CharAt(document_, p))) {
        p += w_;
      }
    };
    skipSpace();
    while (p < content.end && ((CharAt(document_, p) >= '0' && CharAt(document_, p) <= '9') ||
                               CharAt(document_, p) == '.')) {
      p += w_;
    }
    skipSpace();
    if (p >= content.end || (CharAt(document_, p) != ';' && CharAt(document_, p) != ',')) {
      return std::nullopt;
    }
    p += w_;
    skipSpace();
    const std::int64_t word = p;
    if (FindIn(kUrlWord, p, content.end) == p) {
      p += static_cast<std::int64_t>(kUrlWord.size()) * w_;
      skipSpace();
      if (p < content.end && CharAt(document_, p) == '=') {
        p += w_;
        skipSpace();
      } else {
        p = word;  // a URL that begins with the letters "url"
      }
    }
    std::int64_t end = content.end;
    const char quote = CharAt(document_, p);
    if (p < end && (quote == '"' || quote == '\'')) {
      p += w_;
      std::int64_t q = p;
      while (q < end && CharAt(document_, q) != quote) {
        q += w_;
      }
      end = q;
    }
    while (end > p && IsSpace(CharAt(document_, end - w_))) {
      end -= w_;
    }
    if (end <= p) {
      return std::nullopt;
    }
    return Region{p, end};
  }

  // The candidates of one srcset value, as HTML splits it: a URL runs to the next white
  // space, and commas at its end are not part of it; descriptors run to the next comma
  // outside parentheses.
  std::int32_t SrcsetCandidates(std::int64_t tag, Region value) {
    std::int32_t count = 0;
    std::string text;
    std::int64_t p = value.start;
    while (p < value.end) {
      while (p < value.end && (IsSpace(CharAt(document_, p)) || CharAt(document_, p) == ',')) {
        p += w_;
      }
      if (p >= value.end) {
        break;
      }
      const std::int64_t start = p;
      while (p < value.end && !IsSpace(CharAt(document_, p))) {
        p += w_;
      }
      std::int64_t end = p;
      bool commaEnded = false;
      while (end > start && CharAt(document_, end - w_) == ',') {
        end -= w_;
        commaEnded = true;
      }
      if (!commaEnded) {
        p = SrcsetDescriptorsEnd(document_, p, value.end);
      }
      if (end > start) {
        TakeText(document_, start, end, text);
        count += Classify(tag, FoundValue{static_cast<std::uint32_t>(start),
                                          static_cast<std::int32_t>((end - start) / w_), 0, text,
                                          LinkKind::Srcset});
      }
    }
    return count;
  }

  // The whole value of `attribute` in the tag at `tag`, as a record of the attribute kind.
  std::int32_t AttributeValue(std::int64_t tag, std::string_view attribute) {
    std::int64_t v = 0;
    if (shared::text::FindAttribute(document_, attribute, tag, nullptr, &v) == 0) {
      return 0;
    }
    std::int64_t length = 0;
    std::int64_t width = 0;
    if (shared::text::ExtractValue(document_, v, &text_, shared::text::ValueMode::TagValue, &length,
                                   &width) == 0) {
      return 0;
    }
    return Classify(tag,
                    FoundValue{static_cast<std::uint32_t>(v), static_cast<std::int32_t>(length),
                               static_cast<std::int32_t>(width), text_, LinkKind::Attribute});
  }

  // Classifies a value unless a record already stands at its place (or it was taken
  // before by this search).
  std::int32_t Classify(std::int64_t tag, const FoundValue& found) {
    if (!taken_.insert(found.valuePos).second) {
      return 0;
    }
    return ClassifyFoundValue(context_, document_, fileIndex_, static_cast<std::int32_t>(tag),
                              found);
  }

  const ScanContext& context_;
  DocumentIndex& index_;
  const DocumentBuffer& document_;
  const int w_;
  const std::int32_t fileIndex_;
  const bool takeAll_;
  std::unordered_set<std::uint32_t> taken_;
  std::string text_;
};

}  // namespace

std::int32_t ScanModernLinks(const ScanContext& context, DocumentIndex& index,
                             std::int32_t fileIndex, std::int32_t count, std::int32_t& step,
                             std::int32_t steps, bool takeAll) {
  ModernLinkSearch search(context, index, fileIndex, takeAll);
  std::int32_t (ModernLinkSearch::*const kSteps[kModernLinkSteps])() = {
      &ModernLinkSearch::Srcsets, &ModernLinkSearch::Attributes, &ModernLinkSearch::StyleAttributes,
      &ModernLinkSearch::Refreshes, &ModernLinkSearch::Imports};
  for (auto runStep : kSteps) {
    context.observer.SetStepProgress(step, steps);
    ++step;
    if (context.observer.PollEscape()) {
      return -count;
    }
    count += (search.*runStep)();
  }
  return count;
}

}  // namespace hrefwise::scan
