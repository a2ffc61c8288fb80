/*
 * Checks the searches against tables of short texts with hand-written results, running each table
 * row over three encodings of the same text. TwinsOf builds the three documents; Pos turns a row's
 * character position into a byte offset before the call, and Back turns a returned offset into a
 * character position, so one expected number serves all encodings. Counts, value lengths and quote
 * widths are already in characters and are compared as they come. The last two tests leave the
 * tables: one feeds characters outside ASCII, the other compares the encodings with each other on
 * random texts, without written results.
 */
#include "shared/text/document_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace shared::text {
namespace {

// One ASCII text as an 8-bit document and as its UTF-16 twins (little- and big-endian,
// each with its byte-order mark). Positions in the cases are those of the ASCII text;
// each twin maps them to its own bytes.
struct Twin {
  // Printed with a failed comparison, to tell which of the three encodings went wrong.
  const char* label;
  DocumentBuffer document;
  // Byte offset of the first character: 0 in the 8-bit document, 2 in the UTF-16 ones, where the
  // byte-order mark comes first.
  std::int64_t origin;
  int width;

  // A negative position is passed on unscaled, so that a row with start -1 tests a negative start
  // in every twin; scaled, it would become 2 - 2 = 0 in UTF-16, a valid offset.
  std::int64_t Pos(std::int64_t p) const { return p < 0 ? p : origin + p * width; }
  // The inverse of Pos. A result of -1 means "not found" and stays -1; byte offset 8 in a UTF-16
  // twin becomes (8 - 2) / 2 = 3.
  std::int64_t Back(std::int64_t r) const { return r < 0 ? r : (r - origin) / width; }
};

// Widens each character by adding a zero byte, after it for little-endian and before it for
// big-endian, which is correct only for ASCII text. The 8-bit document must stay first in the
// result: WidthsAgree takes element 0 as its reference.
std::vector<Twin> TwinsOf(const std::string& text) {
  std::string little = "\xFF\xFE";
  std::string big = "\xFE\xFF";
  for (char c : text) {
    little.push_back(c);
    little.push_back('\0');
    big.push_back('\0');
    big.push_back(c);
  }
  std::vector<Twin> twins;
  twins.push_back({"8-bit", *DocumentFromBytes(text), 0, 1});
  twins.push_back({"UTF-16 LE", *DocumentFromBytes(little), 2, 2});
  twins.push_back({"UTF-16 BE", *DocumentFromBytes(big), 2, 2});
  // Without this check a twin whose byte-order mark was not recognised would be searched as 8-bit
  // text, and the tables would fail in confusing ways.
  EXPECT_TRUE(twins[1].document.isWide && twins[2].document.isWide);
  return twins;
}

// In "<A HREF><AREA>" the search starts at 1, past the first "<", and so reaches the "<" at 8,
// where "AREA" satisfies the keyword "A". The starts 3 and 99 on "<a>" lie at and beyond the end
// of the text.
TEST(FindTagTest, Table) {
  const struct {
    const char* text;
    const char* keyword;
    std::int64_t start;
    std::int64_t expected;
  } cases[] = {
      {"<p><SCRIPT>x</script>", "SCRIPT", 0, 3},
      {"<p><ScRiPt>", "script", 0, 3},
      {"<SCRIPTX>", "SCRIPT", 0, 0},  // a longer name that begins with the keyword
      {"<a><b>", "", 0, 3},           // from a "<", the next "<"
      {"<a><b>", "", 3, -1},
      {"x<", "", 0, 1},
      {"<", "", 0, -1},
      {"<A HREF><AREA>", "A", 1, 8},
      {"abc", "A", 0, -1},
      {"<ab", "ABC", 0, -1},  // the pattern would run past the end
      {"<a>", "A", 3, -1},
      {"<a>", "A", 99, -1},
      {"<a>", "A", -1, -1},
      {"<!-- c --><!--", "!--", 1, 10},
      {"a < b <img", "IMG", 0, 6},
  };
  for (const auto& c : cases) {
    for (const Twin& twin : TwinsOf(c.text)) {
      // For the first row the UTF-16 search has to return byte 2 + 3 * 2 = 8, which Back turns
      // into the expected 3.
      EXPECT_EQ(twin.Back(FindTag(twin.document, c.keyword, twin.Pos(c.start))), c.expected)
          << twin.label << ": " << c.text << " / " << c.keyword;
    }
  }
}

// The rows fix which place counts as the attribute and where its value stops. An opening quote is
// counted, so href="x" gives 2 characters at position 8, the place of the quote. A value cut off
// by the end of the text is still returned, as the row with "xyz" shows; ExtractValue gives
// nothing in that case.
TEST(FindAttributeTest, Table) {
  const struct {
    const char* text;
    const char* name;
    std::int64_t tag;
    // A count of 0 has two meanings that only the position separates: "<a href=>" gives 0 with
    // position 8, an empty value, while "<a>" gives 0 with position -1, no such attribute.
    std::int64_t count;
    const char* value;
    std::int64_t valuePos;  // -1: not found, not stored
  } cases[] = {
      {"<a href =\"x\">", "href", 0, 0, "", -1},
      {"<a href=\"x\">", "href", 0, 2, "\"x", 8},
      {"<A HREF=x>", "href", 0, 1, "x", 8},
      // Only whole names count: a longer name that ends or begins with it is passed over.
      {"<img lowsrc=\"l.gif\" src=\"s.gif\">", "src", 0, 6, "\"s.gif", 24},
      {"<img srcset=\"a.gif 2x\" src=\"b.gif\">", "src", 0, 6, "\"b.gif", 27},
      {"<a hreflang=\"en\" href=\"b.htm\">", "href", 0, 6, "\"b.htm", 22},
      {"<iframe srcdoc=\"<p>\" src=\"c.htm\">", "src", 0, 6, "\"c.htm", 25},
      {"<a data-href=\"x\" href=\"y\">", "href", 0, 2, "\"y", 22},
      {"<a data-href=x>", "href", 0, 0, "", -1},
      {"<a\thref=x>", "href", 0, 1, "x", 8},
      {"<a\r\nhref=x>", "href", 0, 1, "x", 9},
      {"<a title=\"t\"href=x>", "href", 0, 1, "x", 17},
      {"<img/src=x>", "src", 0, 1, "x", 9},
      {"<href=x>", "href", 0, 0, "", -1},  // the tag name is no attribute
      {"<!--saved from url=(0005)x -->", "saved from url", 0, 7, "(0005)x", 19},
      {"<a title=\"href=no\" href=\"yes\">", "href", 0, 4, "\"yes", 24},
      {"<a title='href=no' href=yes>", "href", 0, 3, "yes", 24},
      {"<a t=\\\"href=no\\\" href=y>", "href", 0, 1, "y", 22},
      {"<a href=\"\">", "href", 0, 1, "\"", 8},
      {"<a href=>", "href", 0, 0, "", 8},
      {"<a href=x y>", "href", 0, 1, "x", 8},
      {"<a href='x'>", "href", 0, 2, "'x", 8},
      {"<a href=a>=b>", "href", 0, 4, "a>=b", 8},
      {"<a href=\"a\nb\">", "href", 0, 3, "\"ab", 8},
      // After skipped control characters the next one is taken without the stop tests.
      {"<a href=a\t>x>", "href", 0, 3, "a>x", 8},
      {"<a href=\"xyz", "href", 0, 4, "\"xyz", 8},  // runs to the end
      {"<a>", "href", 0, 0, "", -1},
      {"<a> href=x", "href", 0, 0, "", -1},        // the tag ended first
      {"<a b<=c href=x>", "href", 0, 1, "x", 13},  // "<=" does not end the tag
      {"<a hreff=x href=y>", "href", 0, 1, "y", 16},
      {"<a xhref=1 href=2>", "href", 0, 1, "2", 16},
      {"<a href=1 href=2>", "href", 0, 1, "1", 8},  // the first whole name decides
      {"<a href=x>", "href", 3, 0, "", -1},
      {"<a href=x>", "href", -1, 0, "", -1},
      {"<a href=x>", "href", 99, 0, "", -1},
      {"<!-- saved from url=(0022)http://e.com/ -->", "saved from url", 0, 19,
       "(0022)http://e.com/", 20},
      {"<a href", "href", 0, 0, "", -1},
      {"<a href=", "href", 0, 0, "", 8},
  };
  for (const auto& c : cases) {
    for (const Twin& twin : TwinsOf(c.text)) {
      // The old content shows whether the function clears the string: rows that expect "" fail if
      // it is left alone when nothing is found.
      std::string value = "stale";
      // Must start at -1, because an absent attribute leaves the variable unwritten and Back hands
      // -1 through to the comparison.
      std::int64_t valuePos = -1;
      const std::int64_t count =
          FindAttribute(twin.document, c.name, twin.Pos(c.tag), &value, &valuePos);
      EXPECT_EQ(count, c.count) << twin.label << ": " << c.text;
      EXPECT_EQ(value, c.value) << twin.label << ": " << c.text;
      EXPECT_EQ(twin.Back(valuePos), c.valuePos) << twin.label << ": " << c.text;
      // The outputs are optional, and leaving them out must not change the count.
      EXPECT_EQ(FindAttribute(twin.document, c.name, twin.Pos(c.tag), nullptr, nullptr), c.count);
    }
  }
}

// Besides the block ends, the rows fix an order: "</SCRIPT" is found at 2 under StopAtTagStart
// although its own "<" would end the block, so at each position the keyword has to be tried before
// the stop rule. In the first row the "<" at 5 lies inside a string that closes at 8, and the
// search goes on to "url(" at 11.
TEST(FindInBlockTest, Table) {
  using enum StopRule;
  const struct {
    const char* text;
    const char* keyword;
    std::int64_t start;
    StopRule rule;
    std::int64_t expected;
  } cases[] = {
      {"a = \"<b>\"; url(x)", "url(", 0, StopAtTagStart, 11},
      {"if (a <= b) url(x)", "url(", 0, StopAtTagStart, 12},
      {"a < b url(", "url(", 0, StopAtTagStart, -1},
      {"a > b url(", "url(", 0, StopAtTagStart, 6},
      {"a > b url(", "url(", 0, StopAtTagEnd, -1},
      {"a >= b url(", "url(", 0, StopAtTagEnd, 7},
      {"'\">' url(", "url(", 0, StopAtTagEnd, 5},
      {"\"\\\"<\" url(", "url(", 0, StopAtTagStart, 6},  // an escaped quote does not close
      {"\"a\" < url(", "url(", 0, StopAtTagStart, -1},
      {"x < url(", "url(", 0, NoStop, 4},
      {"x URL(", "url(", 0, NoStop, 2},
      {"\"url(x)\"", "url(", 0, StopAtTagStart, 1},  // found inside a string too
      {"x </script>", "</SCRIPT", 0, StopAtTagStart, 2},
      {"x ur", "url(", 0, NoStop, -1},
      {"url(", "url(", 4, NoStop, -1},
      {"url(", "url(", -1, NoStop, -1},
      // The character before the start counts as what a quote follows.
      {"\\\"<url(", "url(", 1, StopAtTagStart, -1},
      {"a\"<\"url(", "url(", 1, StopAtTagStart, 4},
      {"*/ x /*", "*/", 0, NoStop, 0},
  };
  for (const auto& c : cases) {
    for (const Twin& twin : TwinsOf(c.text)) {
      EXPECT_EQ(twin.Back(FindInBlock(twin.document, c.keyword, twin.Pos(c.start), c.rule)),
                c.expected)
          << twin.label << ": " << c.text;
    }
  }
}

// Three numbers describe one value. For a quoted "a", CR, LF, "b" the count is 2, the length 6
// (two quotes, two letters, two skipped characters) and the quote width 1. An empty quoted value
// and no value at all both have count 0, but the first has length 2 and width 1, the second 0 and
// 0. An unquoted value needs something that ends it: "abc" alone gives nothing, "abc def" gives
// "abc".
TEST(ExtractValueTest, Table) {
  using enum ValueMode;
  const struct {
    const char* text;
    std::int64_t position;
    ValueMode mode;
    std::int64_t count;
    const char* value;
    // Added to the position it gives the place just after the value: 5 for a quoted "abc" at 0,
    // behind the closing quote. An unquoted value leaves its terminator out, so "abc<d " in
    // TagValue mode has length 3, at the "<".
    std::int64_t length;
    std::int64_t quoteWidth;
  } cases[] = {
      {"\"abc\" x", 0, TagValue, 3, "abc", 5, 1},
      {"abc def", 0, TagValue, 3, "abc", 3, 0},
      {"\"abc", 0, TagValue, 0, "", 0, 0},  // unterminated at the end
      {"abc", 0, TagValue, 0, "", 0, 0},
      {"\"", 0, TagValue, 0, "", 0, 0},
      {"(\"name.gif\")", 0, StyleValue, 10, "\"name.gif\"", 12, 1},
      {"(abcdefg)", 0, StyleValue, 7, "abcdefg", 9, 1},
      {"\"a\r\nb\"", 0, TagValue, 2, "ab", 6, 1},
      {"\\\"abc\\\"", 0, TagValue, 3, "abc", 7, 2},
      {"\\'abc\\'", 0, TagValue, 3, "abc", 7, 2},
      {"\\'abc\\\"", 0, TagValue, 3, "abc", 7, 2},
      {"\\\"ab\\'c\\\"", 0, TagValue, 5, "ab\\'c", 9, 2},  // only \" closes \"
      {"\\\"a\\b\\\"", 0, TagValue, 3, "a\\b", 7, 2},
      {"\"a'b\"", 0, TagValue, 3, "a'b", 5, 1},
      {"'a\"b'", 0, TagValue, 3, "a\"b", 5, 1},
      {"abc<d ", 0, TagValue, 3, "abc", 3, 0},
      {"abc<d ", 0, StyleValue, 5, "abc<d", 5, 0},
      {"abc<d ", 0, TagEndValue, 5, "abc<d", 5, 0},
      {"a<=b ", 0, TagValue, 4, "a<=b", 4, 0},
      {"a>b", 0, TagEndValue, 1, "a", 1, 0},
      {"a>b ", 0, StyleValue, 3, "a>b", 3, 0},
      {"a}b ", 0, StyleValue, 1, "a", 1, 0},
      {"a}b ", 0, TagValue, 3, "a}b", 3, 0},
      {"(a) ", 0, TagValue, 3, "(a)", 3, 0},
      {"\"'abc'", 0, TagValue, 3, "abc", 6, 1},  // openings are tested one after another
      {"\"abc\"", 0, StyleValue, 3, "abc", 5, 1},
      {" x", 0, TagValue, 0, "", 0, 0},
      {"\"\" x", 0, TagValue, 0, "", 2, 1},  // an empty quoted value stores nothing
      {"x=\"v\">", 2, TagValue, 1, "v", 3, 1},
      {"abc", -1, TagValue, 0, "", 0, 0},
      {"abc", 3, TagValue, 0, "", 0, 0},
  };
  for (const auto& c : cases) {
    for (const Twin& twin : TwinsOf(c.text)) {
      std::string value = "stale";
      // No row expects -7, so an output that the function fails to write shows up even where the
      // expected value is 0.
      std::int64_t length = -7;
      std::int64_t quoteWidth = -7;
      const std::int64_t count =
          ExtractValue(twin.document, twin.Pos(c.position), &value, c.mode, &length, &quoteWidth);
      EXPECT_EQ(count, c.count) << twin.label << ": " << c.text;
      EXPECT_EQ(value, c.value) << twin.label << ": " << c.text;
      // Compared without Back: the length counts characters, not bytes, and has to be the same
      // number in all three documents.
      EXPECT_EQ(length, c.length) << twin.label << ": " << c.text;
      EXPECT_EQ(quoteWidth, c.quoteWidth) << twin.label << ": " << c.text;
      EXPECT_EQ(
          ExtractValue(twin.document, twin.Pos(c.position), nullptr, c.mode, nullptr, nullptr),
          c.count);
    }
  }
}

// The result lies one past the ">", so "<a>" gives 3, the length of the text, and a search started
// there finds nothing. In the second row the ">" at 4 is passed over because "=" follows it, and
// the one at 7 gives 8.
TEST(FindTagEndTest, Table) {
  const struct {
    const char* text;
    std::int64_t start;
    std::int64_t expected;
  } cases[] = {
      {"<a href=\"x>y\">", 0, 11},  // quotes are not considered
      {"<a b>=c>", 0, 8},
      {"<a", 0, -1},
      {"<a>", 0, 3},
      {"<a>", 3, -1},
      {"<a>", -1, -1},
      {">=", 0, -1},
  };
  for (const auto& c : cases) {
    for (const Twin& twin : TwinsOf(c.text)) {
      EXPECT_EQ(twin.Back(FindTagEnd(twin.document, twin.Pos(c.start))), c.expected)
          << twin.label << ": " << c.text;
    }
  }
}

// Uses code units whose high byte is not zero, which TwinsOf cannot make. The offsets here are raw
// byte offsets, not mapped through a Twin.
TEST(WideDocumentTest, ReadsUnitsThroughTheCodePage) {
  auto wide = [](std::u16string units) {
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : units) {
      bytes.push_back(static_cast<char>(unit & 0xFF));
      bytes.push_back(static_cast<char>(unit >> 8));
    }
    return *DocumentFromBytes(bytes);
  };
  // U+013C has 0x3C as its low byte and U+3C20 as its high byte: neither is a "<".
  const DocumentBuffer lookalikes = wide(u"\u013Ca \u3C20\u0000a");
  // A search that looked at low bytes only would read U+013C and the "a" after it as "<a". With
  // the empty keyword the search begins one character after offset 0, at byte 2, so U+013C is
  // tested there too.
  EXPECT_EQ(FindTag(lookalikes, "A", 0), -1);
  EXPECT_EQ(FindTag(lookalikes, "", 0), -1);

  const DocumentBuffer page = wide(u"<a href=\"caf\u00E9\u20AC\u4E2D\">");
  std::string value;
  // The tag starts at byte 2, behind the byte-order mark. The count of 7 is the opening quote and
  // six characters, each giving one byte of the value: U+00E9 becomes 0xE9, U+20AC becomes 0x80 as
  // in Windows-1252, and U+4E2D, which that code page lacks, becomes "_".
  EXPECT_EQ(FindAttribute(page, "href", 2, &value, nullptr), 7);
  EXPECT_EQ(value, "\"caf\xE9\x80_");
}

// Every search, from every position of random ASCII texts, gives the same results in the
// 8-bit document and its UTF-16 twins, positions scaled by the width. The 8-bit searches
// take runs of plain bytes at once; the UTF-16 ones go character by character, so the
// alphabet mixes plain bytes (letters, '.', 'x', a control character) with every byte
// that ends or opens something.
TEST(DocumentSearchPropertyTest, WidthsAgree) {
  const std::string alphabet = "<>=\"'\\ aAhrefsc(){}/\n\t*url!-\x01x.";
  // The alphabet has no "i", "p" or "t", so "SCRIPT" cannot occur in a text and stands for
  // searches that fail, at best after a partial match such as "scr".
  const char* keywords[] = {"", "a", "href", "url(", "*/", "!--", "SCRIPT"};
  // The fixed seed makes every run test the same texts, so a failure can be repeated. The
  // generator's output is defined by the C++ standard, and the plain remainders below add nothing
  // that differs between libraries, as a standard distribution could.
  std::mt19937 random(20240601);
  for (int round = 0; round < 40; ++round) {
    std::string text;
    // From 1 to 120 characters; the text is never empty.
    const int length = 1 + static_cast<int>(random() % 120);
    for (int i = 0; i < length; ++i) {
      text.push_back(alphabet[random() % alphabet.size()]);
    }
    const std::vector<Twin> twins = TwinsOf(text);
    const Twin& narrow = twins[0];
    for (std::size_t t = 1; t < twins.size(); ++t) {
      const Twin& wide = twins[t];
      // Both ends are deliberate: -1 is a negative start, and p == length is the first position
      // beyond the text.
      for (std::int64_t p = -1; p <= length; ++p) {
        const std::int64_t wp = wide.Pos(p);
        for (const char* keyword : keywords) {
          // Only the wide result needs Back, since the 8-bit document has origin 0 and width 1. An
          // ASSERT ends the whole test at the first difference, so the output shows one text and
          // position instead of thousands.
          ASSERT_EQ(wide.Back(FindTag(wide.document, keyword, wp)),
                    FindTag(narrow.document, keyword, p))
              << text << " @" << p;
          for (StopRule rule :
               {StopRule::StopAtTagStart, StopRule::StopAtTagEnd, StopRule::NoStop}) {
            ASSERT_EQ(wide.Back(FindInBlock(wide.document, keyword, wp, rule)),
                      FindInBlock(narrow.document, keyword, p, rule))
                << text << " @" << p;
          }
          std::string wideValue;
          std::string narrowValue;
          // Both start at -1 so that they still agree when neither search finds the attribute and
          // writes a position.
          std::int64_t widePos = -1;
          std::int64_t narrowPos = -1;
          // Most positions p are not at a "<"; the two widths have to agree on those calls as
          // well.
          ASSERT_EQ(FindAttribute(wide.document, keyword, wp, &wideValue, &widePos),
                    FindAttribute(narrow.document, keyword, p, &narrowValue, &narrowPos))
              << text << " @" << p;
          ASSERT_EQ(wideValue, narrowValue);
          ASSERT_EQ(wide.Back(widePos), narrowPos);
        }
        for (ValueMode mode :
             {ValueMode::TagValue, ValueMode::StyleValue, ValueMode::TagEndValue}) {
          std::string wideValue;
          std::string narrowValue;
          std::int64_t wideLength = 0;
          std::int64_t narrowLength = 0;
          std::int64_t wideQuote = 0;
          std::int64_t narrowQuote = 0;
          ASSERT_EQ(
              ExtractValue(wide.document, wp, &wideValue, mode, &wideLength, &wideQuote),
              ExtractValue(narrow.document, p, &narrowValue, mode, &narrowLength, &narrowQuote))
              << text << " @" << p;
          ASSERT_EQ(wideValue, narrowValue);
          ASSERT_EQ(wideLength, narrowLength);
          ASSERT_EQ(wideQuote, narrowQuote);
        }
        ASSERT_EQ(wide.Back(FindTagEnd(wide.document, wp)), FindTagEnd(narrow.document, p))
            << text << " @" << p;
      }
    }
  }
}

}  // namespace
}  // namespace shared::text
