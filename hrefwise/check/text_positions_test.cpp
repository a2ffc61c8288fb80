/*
 * Compares LineColumnsAt with places worked out by hand and, for longer pages, with PlainPlace,
 * which counts one byte at a time. The short cases fix the rules for line breaks, UTF-8, UTF-16
 * and byte-order marks. The long pages ask for many places in one call, so that the block-wise
 * counting and the walk that takes over once a CR turns up are both compared with the plain count.
 */
#include "hrefwise/check/text_positions.h"

#include <gtest/gtest.h>

#include <numeric>

namespace hrefwise::check {
namespace {

shared::text::DocumentBuffer Document(const std::string& bytes) {
  return *shared::text::DocumentFromBytes(bytes);
}

// UTF-16 little-endian with its mark, from code points.
std::string Utf16(const std::u32string& text, bool bigEndian = false) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  const auto unit = [&](char16_t u) {
    const char low = static_cast<char>(u & 0xFF), high = static_cast<char>(u >> 8);
    out.push_back(bigEndian ? high : low);
    out.push_back(bigEndian ? low : high);
  };
  for (char32_t c : text) {
    if (c >= 0x10000) {
      // A code point above 0xFFFF becomes a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose
      // upper bits 0x3D give 0xD83D and lower ten bits 0x200 give 0xDE00.
      unit(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      unit(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      unit(static_cast<char16_t>(c));
    }
  }
  return out;
}

struct PositionCase {
  const char* name;
  std::string bytes;
  std::uint32_t position;
  LineColumn expected;
};

TEST(TextPositionsTest, CountsLinesAndCharactersAsAnEditorDoes) {
  const PositionCase cases[] = {
      {"start", "abc", 0, {1, 1}},
      {"same line", "abc", 2, {1, 3}},
      {"after LF", "ab\ncd", 4, {2, 2}},
      {"after CRLF", "ab\r\ncd", 5, {2, 2}},
      {"after lone CR", "ab\rcd", 4, {2, 2}},
      {"CR CR LF is two lines", "a\r\r\nb", 4, {3, 1}},
      {"tab counts one", "\t\tx", 2, {1, 3}},
      {"two-byte UTF-8 is one", "\xC3\xA9x", 2, {1, 2}},
      {"four-byte UTF-8 is one", "\xF0\x9F\x98\x80x", 4, {1, 2}},
      {"invalid bytes count one each", "\xC3\x28\xFFx", 3, {1, 4}},
      {"BOM not counted", "\xEF\xBB\xBFx", 3, {1, 1}},
      {"long ASCII runs", std::string(100, 'a') + "\n" + std::string(50, 'b') + "x", 151, {2, 51}},
      {"LF inside an ASCII word", "abcdefg\nhijklmnop", 12, {2, 5}},
  };
  for (const PositionCase& c : cases) {
    const auto places = LineColumnsAt(Document(c.bytes), {c.position});
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].line, c.expected.line) << c.name;
    EXPECT_EQ(places[0].column, c.expected.column) << c.name;
  }
}

TEST(TextPositionsTest, Utf16PagesCountTheirCharacters) {
  // "é\r\n😀<a" : the "<" is character 1 of line 2 after a surrogate pair.
  for (bool bigEndian : {false, true}) {
    const auto document = Document(Utf16(U"\u00e9\r\n\U0001F600<a", bigEndian));
    // Offsets: mark 0-1, é 2, CR 4, LF 6, pair 8-11, "<" 12, "a" 14.
    const auto places = LineColumnsAt(document, {14, 12, 2, 8});
    ASSERT_EQ(places.size(), 4u);
    // Offset 14 comes after the pair, which is one character, and the "<", hence column 3.
    EXPECT_EQ(places[0].line, 2);
    EXPECT_EQ(places[0].column, 3);
    EXPECT_EQ(places[1].column, 2);
    EXPECT_EQ(places[2].line, 1);
    EXPECT_EQ(places[2].column, 1);
    EXPECT_EQ(places[3].line, 2);
    EXPECT_EQ(places[3].column, 1);
  }
}

TEST(TextPositionsTest, AnswersInTheOrderAskedWhateverTheOrderOfPositions) {
  const auto document = Document("a\nbb\nccc\n");
  // Offset 7 is asked twice and out of order: both answers must be filled in, each at its own
  // index.
  const auto places = LineColumnsAt(document, {7, 0, 3, 7});
  ASSERT_EQ(places.size(), 4u);
  EXPECT_EQ(places[0].line, 3);
  EXPECT_EQ(places[0].column, 3);
  EXPECT_EQ(places[1].line, 1);
  EXPECT_EQ(places[2].line, 2);
  EXPECT_EQ(places[2].column, 2);
  EXPECT_EQ(places[3].column, 3);
}

// Line and column of `position` worked out one byte at a time (ASCII text).
LineColumn PlainPlace(const std::string& text, std::uint32_t position) {
  LineColumn place{1, 1};
  for (std::uint32_t i = 0; i < position; ++i) {
    // The CR of a CRLF moves nothing and its LF ends the line. A place on that LF would thus get
    // the CR's line here, while LineColumnsAt gives the next line, so the pages below must not ask
    // for one.
    const bool crlf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
    if (text[i] == '\n' || (text[i] == '\r' && !crlf)) {
      place = {place.line + 1, 1};
    } else if (!crlf) {
      ++place.column;
    }
  }
  return place;
}

TEST(TextPositionsTest, LongPagesAreCountedAsTheyAreRead) {
  // Pages of many kilobytes (the breaks are counted in blocks), lines of every length,
  // empty lines alone, and a page whose CR stands after the first places asked.
  std::string text;
  for (int i = 0; text.size() < 20000; ++i) {
    // The lengths run 0, 7, 14 and so on to 294, then 1, 8, 15.
    text += std::string(static_cast<std::size_t>(i * 7 % 300), 'x') + "\n";
  }
  std::string withReturns = text;
  // The places up to 14955 are answered before this CR is met at the next one, 15952; the forward
  // walk then has to answer them all again.
  withReturns[15000] = '\r';
  withReturns[17000] = '\r';
  withReturns[17001] = '\n';
  for (const std::string& page : {text, std::string(9000, '\n'), withReturns}) {
    std::vector<std::uint32_t> positions;
    // 997 is 62 blocks of sixteen bytes and 5 more, so the stretches between places also leave a
    // rest for the byte loop.
    for (std::uint32_t at = 0; at < page.size(); at += 997) {
      positions.push_back(at);
    }
    positions.push_back(static_cast<std::uint32_t>(page.size() - 1));
    const auto places = LineColumnsAt(Document(page), positions);
    ASSERT_EQ(places.size(), positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
      const LineColumn expected = PlainPlace(page, positions[i]);
      EXPECT_EQ(places[i].line, expected.line) << positions[i];
      EXPECT_EQ(places[i].column, expected.column) << positions[i];
    }
  }
  // Every place of lines of every length up to a few blocks: the line's start is found
  // from the place back, at any distance.
  std::string lines;
  // Lengths 0 to 49 with their LFs make 1275 bytes, and each of them is asked for, the LFs
  // included.
  for (std::size_t length = 0; length < 50; ++length) {
    lines += std::string(length, 'y') + "\n";
  }
  std::vector<std::uint32_t> every(lines.size());
  std::iota(every.begin(), every.end(), 0u);
  const auto places = LineColumnsAt(Document(lines), every);
  for (std::uint32_t at = 0; at < lines.size(); ++at) {
    const LineColumn expected = PlainPlace(lines, at);
    EXPECT_EQ(places[at].line, expected.line) << at;
    EXPECT_EQ(places[at].column, expected.column) << at;
  }
}

}  // namespace
}  // namespace hrefwise::check
