#include "shared/text/document_search.h"

#include <array>
#include <cstring>

#include "shared/text/byte_pair_search.h"

namespace shared::text {
namespace {

// The text as the searches see it, with the width fixed at compile time so that the hot
// loops of the 8-bit searches read bytes directly.
template <int W>
struct View {
  const unsigned char* data;
  std::int64_t limit;  // SearchLimit: every position read is below it

  explicit View(const DocumentBuffer& document)
      : data(reinterpret_cast<const unsigned char*>(document.bytes.data())),
        limit(SearchLimit(document)) {}

  bool Inside(std::int64_t p) const { return p >= 0 && p + W <= limit; }

  char At(std::int64_t p) const {
    if (!Inside(p)) {
      return '\0';
    }
    if constexpr (W == 1) {
      return static_cast<char>(data[p]);
    } else {
      return UnitToCodePage(static_cast<std::uint16_t>(data[p] | (data[p + 1] << 8)));
    }
  }

  // True when `pattern` matches at p, every compared position inside the text.
  bool Matches(std::int64_t p, std::string_view pattern) const {
    if (p < 0 || p + static_cast<std::int64_t>(pattern.size()) * W > limit) {
      return false;
    }
    for (std::size_t i = 0; i < pattern.size(); ++i) {
      if (!SameCharNoCase(At(p + static_cast<std::int64_t>(i) * W), pattern[i])) {
        return false;
      }
    }
    return true;
  }

  // The first position q >= p, in steps of W from p, whose character is '<'; -1 if none.
  // Only the unit 0x003C reads as '<', so both widths can skip with memchr.
  std::int64_t NextTagStart(std::int64_t p) const {
    while (p < limit) {
      const void* hit = std::memchr(data + p, '<', static_cast<std::size_t>(limit - p));
      if (hit == nullptr) {
        return -1;
      }
      const std::int64_t q = static_cast<const unsigned char*>(hit) - data;
      if constexpr (W == 1) {
        return q;
      } else {
        if (((q - p) & 1) == 0 && q + 2 <= limit && data[q + 1] == 0) {
          return q;
        }
        // Keep p on the grid of characters that began at the caller's start.
        p = q + 1 + ((q + 1 - p) & 1);
      }
    }
    return -1;
  }
};

bool IsControl(char c) {
  return static_cast<unsigned char>(c) < 32;
}

// Byte classes for the 8-bit fast paths: a byte outside a class is one that the rule in
// question treats as plain text, so a run of such bytes can be taken at once.
constexpr unsigned char kNameStop =
    1;  // quotes, backslash, "<", ">": matter to the name and block searches
constexpr unsigned char kAttributeEnd = 2;  // may end an attribute value (or is dropped)
constexpr unsigned char kValueEnd = 4;      // may end or open a value for ExtractValue
constexpr auto kByteClass = [] {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 32; ++c) {
    table[c] = kAttributeEnd | kValueEnd;
  }
  for (const unsigned char c : {'"', '\'', '\\', '<', '>'}) {
    table[c] |= kNameStop;
  }
  for (const unsigned char c : {'"', '\'', ' ', '<', '>'}) {
    table[c] |= kAttributeEnd;
  }
  for (const unsigned char c : {'"', '\'', ' ', '<', '>', '\\', ')', '{', '}'}) {
    table[c] |= kValueEnd;
  }
  return table;
}();

// The first position from p (below `limit`) whose byte is in `cls`, or `limit`.
inline std::int64_t SkipPlain(const unsigned char* data, std::int64_t p, std::int64_t limit,
                              unsigned char cls) {
  while (p < limit && (kByteClass[data[p]] & cls) == 0) {
    ++p;
  }
  return p;
}

// Position after the next `quote` found after `from`, or the end of the text.
template <int W>
std::int64_t SkipPast(const View<W>& text, std::int64_t from, char quote) {
  for (std::int64_t p = from + W; p < text.limit; p += W) {
    if (text.At(p) == quote) {
      return p + W;
    }
  }
  return text.limit;
}

template <int W>
std::int64_t FindTagIn(const View<W>& text, std::string_view keyword, std::int64_t start) {
  if (start < 0 || start >= text.limit) {
    return -1;
  }
  std::int64_t p = keyword.empty() ? start + W : start;
  while (p < text.limit) {
    p = text.NextTagStart(p);
    if (p < 0) {
      return -1;
    }
    if (text.Matches(p + W, keyword)) {
      return p;
    }
    p += W;
  }
  return -1;
}

// True when an attribute name may begin at `s` of the tag at `tagPosition`: after white
// space, after the quote that closes a quoted value, after a "/" (as in "<img/src=x>"),
// or right after the "<!--" of a comment, whose first word follows it directly.
template <int W>
bool BeginsAttributeName(const View<W>& text, std::int64_t tagPosition, std::int64_t s) {
  const char before = text.At(s - W);
  if (s - W > tagPosition && (static_cast<unsigned char>(before) <= ' ' || before == '"' ||
                              before == '\'' || before == '/')) {
    return true;
  }
  return s == tagPosition + 4 * W && text.At(tagPosition + W) == '!' &&
         text.At(tagPosition + 2 * W) == '-' && text.At(tagPosition + 3 * W) == '-';
}

template <int W>
std::int64_t FindAttributeIn(const View<W>& text, std::string_view name, std::int64_t tagPosition,
                             std::string* value, std::int64_t* valuePosition) {
  if (value != nullptr) {
    value->clear();
  }
  if (tagPosition < 0) {
    return 0;
  }
  const auto length = static_cast<std::int64_t>(name.size());
  std::int64_t s = tagPosition + W;
  bool found = false;
  while (s < text.limit && !found) {
    if constexpr (W == 1) {
      // A plain byte that is not the name's first letter only moves the search on.
      if (length > 0) {
        const char first = name.front();
        while (s < text.limit && (kByteClass[text.data[s]] & kNameStop) == 0 &&
               !SameCharNoCase(static_cast<char>(text.data[s]), first)) {
          ++s;
        }
        if (s >= text.limit) {
          break;
        }
      }
    }
    found = true;
    for (std::int64_t i = 0; i < length; ++i) {
      std::int64_t q = s + i * W;
      // Quoted runs are stepped over: a name inside them is not an attribute.
      if (text.At(q) == '"') {
        s = SkipPast(text, q, '"');
        q = s + i * W;
      }
      if (text.At(q) == '\'') {
        s = SkipPast(text, q, '\'');
        q = s + i * W;
      }
      if (text.At(q) == '\\' && text.At(q + W) == '"') {
        s = q + 2 * W;
        while (s < text.limit && text.At(s) != '\\' && text.At(s + W) != '"') {
          s += W;
        }
        s += 2 * W;
        q = s + i * W;
      }
      const char c = text.At(q);
      if ((c == '<' || c == '>') && text.At(q + W) != '=') {
        return 0;
      }
      if (q >= text.limit || !SameCharNoCase(c, name[static_cast<std::size_t>(i)])) {
        found = false;
        break;
      }
    }
    // Only a whole name counts: "srcset" is no "src", "data-href" and "hreflang" no
    // "href". The name must begin an attribute and be followed at once by "=".
    if (found && (!BeginsAttributeName(text, tagPosition, s) || text.At(s + length * W) != '=')) {
      found = false;
    }
    if (!found) {
      s += W;
    }
  }
  if (!found) {
    return 0;
  }

  const std::int64_t v = s + (length + 1) * W;
  if (valuePosition != nullptr) {
    *valuePosition = v;
  }
  const char opening = text.At(v);
  const int quoting = opening == '"' ? 1 : opening == '\'' ? 2 : 0;
  std::int64_t g = 0;
  std::int64_t taken = 0;
  while (v + g < text.limit) {
    if constexpr (W == 1) {
      // Plain bytes are taken whole in every quoting.
      const std::int64_t run = SkipPlain(text.data, v + g, text.limit, kAttributeEnd) - (v + g);
      if (run > 0) {
        if (value != nullptr) {
          value->append(reinterpret_cast<const char*>(text.data + v + g),
                        static_cast<std::size_t>(run));
        }
        taken += run;
        g += run;
        continue;
      }
    }
    char c = text.At(v + g);
    if ((c == '<' || c == '>') && text.At(v + g + W) != '=') {
      break;
    }
    if (quoting == 0 && (c == ' ' || c == '"' || c == '\'')) {
      break;
    }
    if (g > 0 && ((quoting == 1 && c == '"') || (quoting == 2 && c == '\''))) {
      break;
    }
    if (c != '\0' && IsControl(c)) {
      while (c != '\0' && IsControl(c)) {
        g += W;
        c = text.At(v + g);
      }
      if (v + g >= text.limit) {
        break;
      }
    }
    if (value != nullptr) {
      value->push_back(c);
    }
    ++taken;
    g += W;
  }
  if (value != nullptr) {
    value->resize(std::strlen(value->c_str()));
  }
  return taken;
}

// The first position p >= start of an 8-bit text where `keyword` (not empty) matches as
// View::Matches compares, or -1. Only the places where its first two characters stand
// are compared whole: a script is searched for each scheme from end to end, and most of
// its bytes are nothing of the kind.
std::int64_t FindNoCase8(const View<1>& text, std::string_view keyword, std::int64_t start) {
  if (keyword.size() == 1) {
    for (std::int64_t p = start; p < text.limit; ++p) {
      if (SameCharNoCase(static_cast<char>(text.data[p]), keyword[0])) {
        return p;
      }
    }
    return -1;
  }
  BytePair pair;
  SetPairByte(static_cast<unsigned char>(keyword[0]), pair.first, pair.firstMask);
  SetPairByte(static_cast<unsigned char>(keyword[1]), pair.second, pair.secondMask);
  return FindBytePair(reinterpret_cast<const char*>(text.data), start, text.limit, pair,
                      [&](std::int64_t p) { return text.Matches(p, keyword); });
}

template <int W>
std::int64_t FindInBlockIn(const View<W>& text, std::string_view keyword, std::int64_t start,
                           StopRule rule) {
  if (start < 0 || start >= text.limit) {
    return -1;
  }
  if constexpr (W == 1) {
    // Without a block end the strings decide nothing: the first match is the answer.
    if (rule == StopRule::NoStop && !keyword.empty()) {
      return FindNoCase8(text, keyword, start);
    }
  }
  enum class Strings { None, Double, Single } state = Strings::None;
  char previous = text.At(start - W);
  for (std::int64_t p = start; p < text.limit; p += W) {
    if constexpr (W == 1) {
      // A byte that opens or closes no string, ends no block and cannot begin the
      // keyword only becomes the previous one: such runs are passed whole.
      if (!keyword.empty()) {
        const char first = keyword.front();
        const std::int64_t from = p;
        while (p < text.limit && (kByteClass[text.data[p]] & kNameStop) == 0 &&
               !SameCharNoCase(static_cast<char>(text.data[p]), first)) {
          ++p;
        }
        if (p > from) {
          previous = static_cast<char>(text.data[p - 1]);
          if (p >= text.limit) {
            break;
          }
        }
      }
    }
    const char c = text.At(p);
    if (previous != '\\') {
      if (c == '"' && state != Strings::Single) {
        state = state == Strings::None ? Strings::Double : Strings::None;
      } else if (c == '\'' && state != Strings::Double) {
        state = state == Strings::None ? Strings::Single : Strings::None;
      }
    }
    if ((keyword.empty() || SameCharNoCase(c, keyword.front())) && text.Matches(p, keyword)) {
      return p;
    }
    if (state == Strings::None &&
        ((c == '<' && rule == StopRule::StopAtTagStart) ||
         (c == '>' && rule == StopRule::StopAtTagEnd)) &&
        text.At(p + W) != '=') {
      return -1;
    }
    previous = c;
  }
  return -1;
}

enum class ValueState { Plain, Double, Single, Escaped, Parenthesis };

// The delimiter that opens a value at p: the openings tested one after another at the
// advancing position, the last one found deciding the state and the quote width.
struct Opening {
  ValueState state = ValueState::Plain;
  std::int64_t width = 0;   // the quote width
  std::int64_t length = 0;  // characters taken by all the openings
  bool escapedBySingle = false;
};

template <int W>
Opening OpeningIn(const View<W>& text, std::int64_t position, ValueMode mode) {
  Opening opening;
  std::int64_t p = position;
  if (text.At(p) == '"') {
    opening = {ValueState::Double, 1, opening.length + 1, false};
    p += W;
  }
  if (text.At(p) == '\'') {
    opening = {ValueState::Single, 1, opening.length + 1, false};
    p += W;
  }
  if (text.At(p) == '\\' && (text.At(p + W) == '"' || text.At(p + W) == '\'')) {
    opening = {ValueState::Escaped, 2, opening.length + 2, text.At(p + W) == '\''};
    p += 2 * W;
  }
  if (mode == ValueMode::StyleValue && text.At(p) == '(') {
    opening = {ValueState::Parenthesis, 1, opening.length + 1, false};
  }
  return opening;
}

template <int W>
std::int64_t ExtractValueIn(const View<W>& text, std::int64_t position, std::string* value,
                            ValueMode mode, std::int64_t* valueLength, std::int64_t* quoteWidth) {
  using State = ValueState;
  if (value != nullptr) {
    value->clear();
  }
  auto noValue = [&]() -> std::int64_t {
    if (value != nullptr) {
      value->clear();
    }
    if (valueLength != nullptr) {
      *valueLength = 0;
    }
    if (quoteWidth != nullptr) {
      *quoteWidth = 0;
    }
    return 0;
  };
  if (position < 0) {
    return noValue();
  }
  const Opening opening = OpeningIn(text, position, mode);
  const State state = opening.state;
  const std::int64_t width = opening.width;
  const bool escapedBySingle = opening.escapedBySingle;
  std::int64_t length = opening.length;
  std::int64_t p = position + opening.length * W;
  if (p >= text.limit) {
    return noValue();
  }

  std::int64_t stored = 0;
  auto store = [&](char c) {
    if (value != nullptr) {
      value->push_back(c);
    }
    ++stored;
    ++length;
    p += W;
  };
  bool ended = false;
  while (p < text.limit && !ended) {
    if constexpr (W == 1) {
      // Plain bytes are stored whole in every state and mode.
      const std::int64_t run = SkipPlain(text.data, p, text.limit, kValueEnd) - p;
      if (run > 0) {
        if (value != nullptr) {
          value->append(reinterpret_cast<const char*>(text.data + p),
                        static_cast<std::size_t>(run));
        }
        stored += run;
        length += run;
        p += run;
        continue;
      }
    }
    const char c = text.At(p);
    const char n = text.At(p + W);
    if (IsControl(c)) {
      ++length;
      p += W;
      continue;
    }
    switch (state) {
      case State::Plain:
        if (c == ' ' || c == '"' || c == '\'') {
          ended = true;
          continue;
        }
        break;
      case State::Double:
        if (c == '"') {
          ++length;
          ended = true;
          continue;
        }
        break;
      case State::Single:
        if (c == '\'') {
          ++length;
          ended = true;
          continue;
        }
        break;
      case State::Parenthesis:
        if (c == ')') {
          ++length;
          ended = true;
          continue;
        }
        break;
      case State::Escaped:
        if (c == '\\') {
          // One opened by a backslash and a single quote may also close that way.
          if (n == '"' || (escapedBySingle && n == '\'')) {
            length += 2;
            ended = true;
          } else {
            store(c);
          }
          continue;
        }
        break;
    }
    if ((c == '<' || c == '>') && n == '=') {
      store(c);
    } else if (c == '<' && mode == ValueMode::TagValue) {
      ended = true;
    } else if (c == '>' && mode != ValueMode::StyleValue) {
      ended = true;
    } else if ((c == '{' || c == '}') && mode == ValueMode::StyleValue) {
      ended = true;
    } else {
      store(c);
    }
  }
  if (!ended) {
    return noValue();
  }
  if (valueLength != nullptr) {
    *valueLength = length;
  }
  if (quoteWidth != nullptr) {
    *quoteWidth = width;
  }
  return stored;
}

template <int W>
std::int64_t FindTagEndIn(const View<W>& text, std::int64_t start) {
  if (start < 0) {
    return -1;
  }
  for (std::int64_t p = start; p < text.limit; p += W) {
    if (text.At(p) == '>' && text.At(p + W) != '=') {
      return p + W;
    }
  }
  return -1;
}

}  // namespace

std::int64_t FindTag(const DocumentBuffer& document, std::string_view keyword, std::int64_t start) {
  return document.isWide ? FindTagIn(View<2>(document), keyword, start)
                         : FindTagIn(View<1>(document), keyword, start);
}

std::int64_t FindAttribute(const DocumentBuffer& document, std::string_view name,
                           std::int64_t tagPosition, std::string* value,
                           std::int64_t* valuePosition) {
  return document.isWide
             ? FindAttributeIn(View<2>(document), name, tagPosition, value, valuePosition)
             : FindAttributeIn(View<1>(document), name, tagPosition, value, valuePosition);
}

std::int64_t FindInBlock(const DocumentBuffer& document, std::string_view keyword,
                         std::int64_t start, StopRule rule) {
  return document.isWide ? FindInBlockIn(View<2>(document), keyword, start, rule)
                         : FindInBlockIn(View<1>(document), keyword, start, rule);
}

std::int64_t ExtractValue(const DocumentBuffer& document, std::int64_t position, std::string* value,
                          ValueMode mode, std::int64_t* valueLength, std::int64_t* quoteWidth) {
  return document.isWide
             ? ExtractValueIn(View<2>(document), position, value, mode, valueLength, quoteWidth)
             : ExtractValueIn(View<1>(document), position, value, mode, valueLength, quoteWidth);
}

std::int64_t ValueOpeningWidth(const DocumentBuffer& document, std::int64_t position,
                               ValueMode mode) {
  if (position < 0) {
    return 0;
  }
  return document.isWide ? OpeningIn(View<2>(document), position, mode).width
                         : OpeningIn(View<1>(document), position, mode).width;
}

std::int64_t FindTagEnd(const DocumentBuffer& document, std::int64_t start) {
  return document.isWide ? FindTagEndIn(View<2>(document), start)
                         : FindTagEndIn(View<1>(document), start);
}

}  // namespace shared::text
