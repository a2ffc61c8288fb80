#include "hrefwise/scan/document_index.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "shared/text/byte_pair_search.h"
#include "shared/text/document_search.h"

namespace hrefwise::scan {

using shared::text::CharAt;
using shared::text::SameCharNoCase;

DocumentIndex::DocumentIndex(const shared::text::DocumentBuffer& document)
    : document_(document), limit_(shared::text::SearchLimit(document)) {}

void DocumentIndex::BuildTagTable() const {
  tagTableBuilt_ = true;
  const int w = Width();
  const char* data = document_.bytes.data();
  const auto* bytes = reinterpret_cast<const unsigned char*>(data);
  // next[c + 1] counts the starts of group c (those with a character after the "<").
  std::array<std::uint32_t, 257> next{};
  std::int64_t p = 0;
#if defined(__SSE2__)
  if (w == 1) {
    // Sixteen bytes at a time: a mask of the "<" among them, its bits in order. Every
    // "<" of a chunk that ends before the last byte has a character after it, so it is
    // counted in its group at once. The starts are written into room made ahead (one
    // chunk's worth at least), without a check for every start.
    const __m128i angle = _mm_set1_epi8('<');
    std::size_t count = 0;
    tagStarts_.resize(static_cast<std::size_t>(std::min<std::int64_t>(limit_ / 32, 4096) + 16));
    for (; p + 17 <= limit_; p += 16) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + p));
      auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, angle)));
      if (mask == 0) {
        continue;
      }
      if (count + 16 > tagStarts_.size()) {
        tagStarts_.resize(tagStarts_.size() * 2);
      }
      std::uint32_t* out = tagStarts_.data() + count;
      do {
        const auto at = static_cast<std::uint32_t>(p + __builtin_ctz(mask));
        *out++ = at;
        ++next[shared::text::kUpperAscii[bytes[at + 1]] + 1u];
        mask &= mask - 1;
      } while (mask != 0);
      count = static_cast<std::size_t>(out - tagStarts_.data());
    }
    tagStarts_.resize(count);
  }
#endif
  const std::size_t counted = tagStarts_.size();
  while (p < limit_) {
    const void* hit = std::memchr(data + p, '<', static_cast<std::size_t>(limit_ - p));
    if (hit == nullptr) {
      break;
    }
    p = static_cast<const char*>(hit) - data;
    if (w == 2 && ((p & 1) != 0 || p + 1 >= limit_ || data[p + 1] != '\0')) {
      // Not a U+003C unit (only that unit reads as "<").
      p += (p & 1) != 0 ? 1 : 2;
      continue;
    }
    tagStarts_.push_back(static_cast<std::uint32_t>(p));
    p += w;
  }
  // Group by the letter after the "<": count the rest, then place (a stable counting sort).
  for (std::size_t i = counted; i < tagStarts_.size(); ++i) {
    const std::uint32_t start = tagStarts_[i];
    if (start + 2 * w <= limit_) {
      const char after = w == 1 ? data[start + 1] : CharAt(document_, start + w);
      ++next[shared::text::kUpperAscii[static_cast<unsigned char>(after)] + 1u];
    }
  }
  for (std::size_t c = 1; c < next.size(); ++c) {
    next[c] += next[c - 1];
  }
  letterStart_ = next;
  tagsByLetter_.resize(next[256]);
  if (w == 1) {
    for (const std::uint32_t start : tagStarts_) {
      if (start + 2 <= limit_) {
        tagsByLetter_[next[shared::text::kUpperAscii[bytes[start + 1]]]++] = start;
      }
    }
    return;
  }
  for (const std::uint32_t start : tagStarts_) {
    if (start + 2 * w <= limit_) {
      const unsigned char letter =
          shared::text::kUpperAscii[static_cast<unsigned char>(CharAt(document_, start + w))];
      tagsByLetter_[next[letter]++] = start;
    }
  }
}

const std::uint32_t* DocumentIndex::FirstFromHinted(int group, const std::uint32_t* base,
                                                    const std::uint32_t* begin,
                                                    const std::uint32_t* end,
                                                    std::int64_t from) const {
  Hint& hint = hints_[static_cast<std::size_t>(group)];
  const std::uint32_t* it = begin;
  if (from >= hint.from && base + hint.index >= begin) {
    // Every entry before the hint is below hint.from, so below `from`: a few steps on
    // from there usually reach the answer.
    it = base + hint.index;
    for (int steps = 0; it != end && static_cast<std::int64_t>(*it) < from; ++it, ++steps) {
      if (steps == 8) {
        it = FirstFrom(it, end, from);
        break;
      }
    }
  } else {
    it = FirstFrom(begin, end, from);
  }
  hint = Hint{static_cast<std::uint32_t>(it - base), from};
  return it;
}

const std::uint32_t* DocumentIndex::FirstFrom(const std::uint32_t* begin, const std::uint32_t* end,
                                              std::int64_t from) {
  return std::lower_bound(begin, end, from, [](std::uint32_t mark, std::int64_t value) {
    return static_cast<std::int64_t>(mark) < value;
  });
}

std::int64_t DocumentIndex::FindTagDirectly(std::string_view keyword, std::int64_t start) const {
  const int w = Width();
  const char* data = document_.bytes.data();
  const auto tail = static_cast<std::int64_t>(keyword.size()) * w;
  std::int64_t p = start;
  while (p < limit_) {
    const void* hit = std::memchr(data + p, '<', static_cast<std::size_t>(limit_ - p));
    if (hit == nullptr) {
      return -1;
    }
    p = static_cast<const char*>(hit) - data;
    if (w == 2 && ((p & 1) != 0 || p + 1 >= limit_ || data[p + 1] != '\0')) {
      p += (p & 1) != 0 ? 1 : 2;  // not a U+003C unit
      continue;
    }
    if (p + w + tail <= limit_) {
      bool match = true;
      for (std::size_t i = 0; i < keyword.size() && match; ++i) {
        match =
            SameCharNoCase(CharAt(document_, p + w * static_cast<std::int64_t>(i + 1)), keyword[i]);
      }
      if (match) {
        return p;
      }
    }
    p += w;
  }
  return -1;
}

const std::vector<std::uint32_t>& DocumentIndex::TagStarts() const {
  if (!tagTableBuilt_) {
    BuildTagTable();
  }
  return tagStarts_;
}

std::int64_t DocumentIndex::FindTag(std::string_view keyword, std::int64_t start) const {
  const int w = Width();
  if (start < 0) {
    return -1;
  }
  if (keyword.empty()) {
    start += w;
  }
  // A UTF-16 search starting between two units compares at odd offsets: leave that rare
  // case to the plain search.
  if (w == 2 && (start & 1) != 0) {
    return shared::text::FindTag(document_, keyword, keyword.empty() ? start - w : start);
  }
  if (start >= limit_) {
    return -1;
  }
  if (!tagTableBuilt_) {
    // A document searched only a few times is not worth the table: step through its "<"
    // directly. (A page scan searches a page many times; it builds the table at once.)
    if (++plainSearches_ <= kPlainSearchesBeforeTable) {
      return FindTagDirectly(keyword, start);
    }
    BuildTagTable();
  }
  if (keyword.empty()) {
    const std::uint32_t* const end = tagStarts_.data() + tagStarts_.size();
    const std::uint32_t* const it =
        FirstFromHinted(256, tagStarts_.data(), tagStarts_.data(), end, start);
    return it == end ? -1 : static_cast<std::int64_t>(*it);
  }
  const unsigned char letter = shared::text::kUpperAscii[static_cast<unsigned char>(keyword[0])];
  const std::uint32_t* const groupEnd = tagsByLetter_.data() + letterStart_[letter + 1u];
  const std::uint32_t* const groupBegin = tagsByLetter_.data() + letterStart_[letter];
  const std::uint32_t* it =
      FirstFromHinted(letter, tagsByLetter_.data(), groupBegin, groupEnd, start);
  const auto tail = static_cast<std::int64_t>(keyword.size()) * w;
  for (; it != groupEnd; ++it) {
    const std::int64_t p = *it;
    if (p + w + tail > limit_) {
      continue;
    }
    bool match = true;
    for (std::size_t i = 1; i < keyword.size() && match; ++i) {
      match =
          SameCharNoCase(CharAt(document_, p + w * static_cast<std::int64_t>(i + 1)), keyword[i]);
    }
    if (match) {
      return p;
    }
  }
  return -1;
}

std::int64_t DocumentIndex::FindScriptCloser(std::int64_t start) {
  if (start < 0 || (Width() == 2 && (start & 1) != 0)) {
    return FindTag("/SCRIPT", start);
  }
  if (!closersBuilt_) {
    closersBuilt_ = true;
    for (std::int64_t p = FindTag("/SCRIPT", 0); p >= 0; p = FindTag("/SCRIPT", p + Width())) {
      closers_.push_back(static_cast<std::uint32_t>(p));
    }
  }
  return NextMark(closers_, start);
}

bool DocumentIndex::TagAt(std::string_view keyword, std::int64_t position) const {
  const int w = Width();
  if (position < 0 || position + w * static_cast<std::int64_t>(keyword.size() + 1) > limit_ ||
      CharAt(document_, position) != '<') {
    return false;
  }
  for (std::size_t i = 0; i < keyword.size(); ++i) {
    if (!SameCharNoCase(CharAt(document_, position + w * static_cast<std::int64_t>(i + 1)),
                        keyword[i])) {
      return false;
    }
  }
  return true;
}

void DocumentIndex::BuildScriptBlocks() {
  scriptBlocksBuilt_ = true;
  std::int64_t open = FindTag("SCRIPT", 0);
  while (open >= 0) {
    const std::int64_t close = FindScriptCloser(open);
    scriptBlocks_.push_back(ScriptBlock{open, close});
    if (close < 0) {
      break;
    }
    open = FindTag("SCRIPT", close);
  }
}

std::int64_t DocumentIndex::FindTagOutsideScripts(std::string_view name, std::int64_t start) {
  if (!scriptBlocksBuilt_) {
    BuildScriptBlocks();
  }
  std::int64_t r = FindTag(name, start);
  while (r >= 0) {
    // The last block that opens at or before r.
    const auto after = std::upper_bound(
        scriptBlocks_.begin(), scriptBlocks_.end(), r,
        [](std::int64_t position, const ScriptBlock& block) { return position < block.open; });
    if (after == scriptBlocks_.begin()) {
      return r;
    }
    const ScriptBlock& block = *(after - 1);
    if (block.close < 0) {
      return -1;
    }
    if (r > block.close) {
      return r;
    }
    r = FindTag(name, block.close);
  }
  return -1;
}

void DocumentIndex::BuildCommentMarks() {
  commentMarksBuilt_ = true;
  const int w = Width();
  const std::int64_t characters = limit_ / w;
  const char* data = document_.bytes.data();
  const auto at = [&](std::int64_t i) { return w == 1 ? data[i] : CharAt(document_, i * w); };
  // The next character index >= i whose character is `ch`, or `characters`.
  const auto next = [&](std::int64_t i, char ch) {
    if (w == 1) {
      const void* hit = i < characters
                            ? std::memchr(data + i, ch, static_cast<std::size_t>(characters - i))
                            : nullptr;
      return hit == nullptr ? characters : static_cast<const char*>(hit) - data;
    }
    while (i < characters && CharAt(document_, i * w) != ch) {
      ++i;
    }
    return i;
  };
  // The next "//" from character i on, or -1; in an 8-bit text only where a "/" has a
  // "/" after it (a page has many a "/", in every path and end tag).
  const auto nextSlashes = [&](std::int64_t i) -> std::int64_t {
    if (w == 1) {
      return shared::text::FindBytePair(data, i, characters, shared::text::BytePair{'/', '/'},
                                        [](std::int64_t) { return true; });
    }
    for (i = next(i, '/'); i + 1 < characters; i = next(i + 1, '/')) {
      if (at(i + 1) == '/') {
        return i;
      }
    }
    return -1;
  };
  // Line comments: from a "//" to the next line break, the first "//" of a line deciding.
  for (std::int64_t i = nextSlashes(0); i >= 0; i = nextSlashes(i)) {
    std::int64_t end = i + 2;
    while (end < characters && at(end) != '\r' && at(end) != '\n') {
      ++end;
    }
    lineComments_.push_back(
        LineComment{static_cast<std::uint32_t>(i * w), static_cast<std::uint32_t>(end * w)});
    i = end;
  }
  // Block comment marks: every "/*" and "*/", found at their "*".
  for (std::int64_t i = next(0, '*'); i < characters; i = next(i + 1, '*')) {
    if (i > 0 && at(i - 1) == '/') {
      blockOpens_.push_back(static_cast<std::uint32_t>((i - 1) * w));
    }
    if (i + 1 < characters && at(i + 1) == '/') {
      blockCloses_.push_back(static_cast<std::uint32_t>(i * w));
    }
  }
}

std::int64_t DocumentIndex::NextMark(const std::vector<std::uint32_t>& marks, std::int64_t from) {
  const auto it = std::lower_bound(marks.begin(), marks.end(), from,
                                   [](std::uint32_t mark, std::int64_t value) {
                                     return static_cast<std::int64_t>(mark) < value;
                                   });
  return it == marks.end() ? -1 : static_cast<std::int64_t>(*it);
}

namespace {

// The block-comment rule over the next comment start `o` and the next comment end `k`
// after `p`: the end comes before the start, or there is an end ahead and no start. A
// start ahead with no end is taken as commented, as the scanner always has.
bool InBlockComment(std::int64_t p, std::int64_t o, std::int64_t k) {
  return (o > p && k > p && k < o) || (o < 0 && k > p) || (o > p && k < 0);
}

}  // namespace

bool DocumentIndex::IsInScriptComment(std::int64_t position) {
  const int w = Width();
  if (position < 0) {
    return false;
  }
  if (position >= limit_ || (w == 2 && (position & 1) != 0)) {
    // Outside the text, or between two units: walk it as written.
    for (std::int64_t q = position; q >= 0; q -= w) {
      const char ch = CharAt(document_, q);
      if (ch == '/' && CharAt(document_, q + w) == '/') {
        return true;
      }
      if (ch == '\r' || ch == '\n') {
        break;
      }
    }
    using shared::text::StopRule;
    return InBlockComment(position,
                          shared::text::FindInBlock(document_, "/*", position, StopRule::NoStop),
                          shared::text::FindInBlock(document_, "*/", position, StopRule::NoStop));
  }
  if (!commentMarksBuilt_) {
    BuildCommentMarks();
  }
  // The last line comment that starts at or before the position.
  const auto after = std::upper_bound(
      lineComments_.begin(), lineComments_.end(), position,
      [](std::int64_t value, const LineComment& comment) { return value < comment.start; });
  if (after != lineComments_.begin() && position < (after - 1)->end) {
    return true;
  }
  return InBlockComment(position, NextMark(blockOpens_, position),
                        NextMark(blockCloses_, position));
}

}  // namespace hrefwise::scan
