#include "hrefwise/check/text_positions.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "shared/text/utf8.h"

namespace hrefwise::check {
namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// True when some byte of `word` equals `byte`.
bool HasByte(std::uint64_t word, unsigned char byte) {
  const std::uint64_t x = word ^ (kOnes * byte);
  return ((x - kOnes) & ~x & kHighBits) != 0;
}

// The line breaks of [begin, end): its LF bytes, and whether a CR is among them. A page's
// walk to its last finding looks at every byte before it, sixteen at a time.
struct LineBreaks {
  std::int64_t lineFeeds = 0;
  bool carriageReturn = false;
};

LineBreaks CountLineBreaks(const char* begin, const char* end) {
  LineBreaks breaks;
#if defined(__SSE2__)
  const __m128i lineFeed = _mm_set1_epi8('\n');
  const __m128i carriageReturn = _mm_set1_epi8('\r');
  const __m128i zero = _mm_setzero_si128();
  while (end - begin >= 16) {
    // Up to 255 chunks are counted in bytes (a match compares as -1), then summed.
    const char* stop = begin + std::min<std::ptrdiff_t>((end - begin) / 16, 255) * 16;
    __m128i counts = zero;
    __m128i returns = zero;
    for (; begin < stop; begin += 16) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin));
      counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(chunk, lineFeed));
      returns = _mm_or_si128(returns, _mm_cmpeq_epi8(chunk, carriageReturn));
    }
    const __m128i sums = _mm_sad_epu8(counts, zero);
    breaks.lineFeeds += _mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums));
    breaks.carriageReturn = breaks.carriageReturn || _mm_movemask_epi8(returns) != 0;
  }
#else
  constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Full;
  for (; end - begin >= 8; begin += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, begin, sizeof word);
    const std::uint64_t x = word ^ (kOnes * '\n');
    // The high bit of each byte that is zero in x, exactly (no borrow between bytes),
    // then those bits added up by one multiplication.
    const std::uint64_t zero = ~(((x & kLowBits) + kLowBits) | x) & kHighBits;
    breaks.lineFeeds += static_cast<std::int64_t>(((zero >> 7) * kOnes) >> 56);
    breaks.carriageReturn = breaks.carriageReturn || HasByte(word, '\r');
  }
#endif
  for (; begin < end; ++begin) {
    breaks.lineFeeds += *begin == '\n' ? 1 : 0;
    breaks.carriageReturn = breaks.carriageReturn || *begin == '\r';
  }
  return breaks;
}

// The last LF of [begin, end), which holds one: looked for from the end, sixteen bytes
// at a time (memrchr is not on every system), as a finding's line began a few dozen
// bytes before it.
const char* LastLineFeed(const char* begin, const char* end) {
#if defined(__SSE2__)
  const __m128i lineFeed = _mm_set1_epi8('\n');
  while (end - begin >= 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 16));
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, lineFeed)));
    if (mask != 0) {
      return end - 16 + (31 - __builtin_clz(mask));
    }
    end -= 16;
  }
#endif
  while (*--end != '\n') {
  }
  return end;
}

// Walks a text forward from its start, keeping the line and column of the character at
// `at`; both kinds of document share the line-break rule.
struct Cursor {
  std::int64_t at = 0;
  std::int32_t line = 1;
  std::int32_t column = 1;
  void NewLine() {
    ++line;
    column = 1;
  }
};

void AdvanceNarrow(std::string_view text, Cursor& cursor, std::int64_t target) {
  const auto* data = reinterpret_cast<const unsigned char*>(text.data());
  const auto size = static_cast<std::int64_t>(text.size());
  while (cursor.at < target) {
    // Eight plain ASCII characters without a line break at a time.
    if (cursor.at + 8 <= target && cursor.at + 8 <= size) {
      std::uint64_t word = 0;
      std::memcpy(&word, data + cursor.at, sizeof word);
      if ((word & kHighBits) == 0 && !HasByte(word, '\n') && !HasByte(word, '\r')) {
        cursor.at += 8;
        cursor.column += 8;
        continue;
      }
    }
    if (cursor.at >= size) {
      cursor.column += static_cast<std::int32_t>(target - cursor.at);
      cursor.at = target;
      return;
    }
    const unsigned char byte = data[cursor.at];
    if (byte == '\n') {
      cursor.NewLine();
      ++cursor.at;
    } else if (byte == '\r') {
      cursor.NewLine();
      cursor.at += (cursor.at + 1 < size && data[cursor.at + 1] == '\n') ? 2 : 1;
    } else {
      std::size_t length = 1;
      if (byte >= 0x80) {
        length = shared::text::Utf8SequenceLength(text, static_cast<std::size_t>(cursor.at));
        if (length == 0) {
          length = 1;
        }
      }
      if (cursor.at + static_cast<std::int64_t>(length) > target) {
        return;  // the target lies inside this character
      }
      cursor.at += static_cast<std::int64_t>(length);
      ++cursor.column;
    }
  }
}

std::uint16_t UnitAt(const unsigned char* data, std::int64_t at) {
  return static_cast<std::uint16_t>(data[at] | (data[at + 1] << 8));
}

void AdvanceWide(const shared::text::DocumentBuffer& document, Cursor& cursor,
                 std::int64_t target) {
  const auto* data = reinterpret_cast<const unsigned char*>(document.bytes.data());
  const std::int64_t limit = shared::text::SearchLimit(document);
  while (cursor.at < target) {
    if (cursor.at + 2 > limit) {
      cursor.column += static_cast<std::int32_t>((target - cursor.at + 1) / 2);
      cursor.at = target;
      return;
    }
    const std::uint16_t unit = UnitAt(data, cursor.at);
    if (unit == '\n') {
      cursor.NewLine();
      cursor.at += 2;
    } else if (unit == '\r') {
      cursor.NewLine();
      cursor.at += (cursor.at + 4 <= limit && UnitAt(data, cursor.at + 2) == '\n') ? 4 : 2;
    } else {
      std::int64_t length = 2;
      if (unit >= 0xD800 && unit <= 0xDBFF && cursor.at + 4 <= limit) {
        const std::uint16_t low = UnitAt(data, cursor.at + 2);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          length = 4;
        }
      }
      if (cursor.at + length > target) {
        return;
      }
      cursor.at += length;
      ++cursor.column;
    }
  }
}

// The bytes of the byte-order mark that opens the document, if any.
std::int64_t MarkLength(const shared::text::DocumentBuffer& document) {
  const std::string& bytes = document.bytes;
  if (document.isWide) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
                   static_cast<unsigned char>(bytes[1]) == 0xFE
               ? 2
               : 0;
  }
  return bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
}

// The characters that start in [from, to): bytes, less those inside valid UTF-8
// sequences after their first.
std::int64_t CharactersBetween(std::string_view text, std::int64_t from, std::int64_t to) {
  const auto* data = reinterpret_cast<const unsigned char*>(text.data());
  std::int64_t count = 0;
  std::int64_t at = from;
  while (at < to) {
    if (at + 8 <= to) {
      std::uint64_t word = 0;
      std::memcpy(&word, data + at, sizeof word);
      if ((word & kHighBits) == 0) {
        at += 8;
        count += 8;
        continue;
      }
    }
    std::size_t length = 1;
    if (data[at] >= 0x80) {
      length = shared::text::Utf8SequenceLength(text, static_cast<std::size_t>(at));
      if (length == 0) {
        length = 1;
      }
    }
    at += static_cast<std::int64_t>(length);
    ++count;
  }
  return count;
}

// The places in a text whose lines end with LF up to its last place: the line breaks are
// counted and the last one found with the library's searches, the characters counted
// only from the line's start. False when a CR comes first (the answers are then not all
// made).
bool PlacesInLfText(std::string_view text, std::int64_t mark,
                    const std::vector<std::uint32_t>& positions,
                    const std::vector<std::size_t>& order, std::vector<LineColumn>& answers) {
  std::int64_t at = mark;  // everything before is counted in `line` and `column`
  std::int32_t line = 1;
  std::int32_t column = 1;
  const auto size = static_cast<std::int64_t>(text.size());
  for (std::size_t index : order) {
    const std::int64_t target =
        std::min<std::int64_t>(std::max<std::int64_t>(positions[index], mark), size);
    if (target > at) {
      const char* begin = text.data() + at;
      const char* end = text.data() + target;
      const LineBreaks breaks = CountLineBreaks(begin, end);
      if (breaks.carriageReturn) {
        return false;
      }
      if (breaks.lineFeeds > 0) {
        line += static_cast<std::int32_t>(breaks.lineFeeds);
        const std::int64_t lineStart = LastLineFeed(begin, end) + 1 - text.data();
        column = 1 + static_cast<std::int32_t>(CharactersBetween(text, lineStart, target));
      } else {
        column += static_cast<std::int32_t>(CharactersBetween(text, at, target));
      }
      at = target;
    }
    answers[index] = LineColumn{
        line,
        column + static_cast<std::int32_t>(positions[index] > size ? positions[index] - size : 0)};
  }
  return true;
}

}  // namespace

std::vector<LineColumn> LineColumnsAt(const shared::text::DocumentBuffer& document,
                                      const std::vector<std::uint32_t>& positions) {
  std::vector<std::size_t> order(positions.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return positions[a] < positions[b]; });
  const std::string_view text(document.bytes.data(),
                              static_cast<std::size_t>(shared::text::SearchLimit(document)));
  std::vector<LineColumn> answers(positions.size());
  const std::int64_t mark = MarkLength(document);
  if (!document.isWide && PlacesInLfText(text, mark, positions, order, answers)) {
    return answers;
  }
  Cursor cursor;
  for (std::size_t index : order) {
    const std::int64_t target = std::max<std::int64_t>(positions[index], mark);
    if (cursor.at < mark) {
      cursor.at = mark;
    }
    if (document.isWide) {
      AdvanceWide(document, cursor, target);
    } else {
      AdvanceNarrow(text, cursor, target);
    }
    answers[index] = LineColumn{cursor.line, cursor.column};
  }
  return answers;
}

}  // namespace hrefwise::check
