// The scanners on the forms of real sites: quoted "url(" arguments, "https://" strings in
// scripts and attribute names that only a whole name matches.
#include <gtest/gtest.h>

#include "hrefwise/scan/scan_test_support.h"
#include "hrefwise/scan/scanners.h"

namespace hrefwise::scan {
namespace {

using testing::Encoding;
using testing::ExpectedRecord;
using testing::Scene;

// The choice sets both the scanner called and the extension of the document's path, so each text
// is scanned under a path of its own kind.
enum class Scanner { Page, Script, StyleSheet };

// The records that scanning `text` with `scanner` makes, the page at /s/ beside `listed`.
testing::KeptRecords Scan(const std::string& text, Encoding encoding, Scanner scanner,
                             std::vector<std::string> listed = {}) {
  const std::string path = scanner == Scanner::Page     ? "/s/p.htm"
                           : scanner == Scanner::Script ? "/s/p.js"
                                                        : "/s/p.css";
  // The document's own path goes to the front of the list, matching the file index 0 handed to
  // each scanner below.
  listed.insert(listed.begin(), path);
  Scene scene(listed);
  const auto document = testing::MakeDocument(text, encoding);
  const std::int32_t c = scanner == Scanner::Page ? ScanPage(scene.context, document, path, 0)
                         : scanner == Scanner::Script
                             ? ScanScript(scene.context, document, path, 0)
                             : ScanStyleSheet(scene.context, document, path, 0);
  // A running count starts at 1, and the scene is fresh, so the count less one must equal the
  // records in the table.
  EXPECT_EQ(c - 1, scene.table.recordCount());
  // The scene is local to this call, so its table is moved into the result; a reference to it
  // would dangle.
  return testing::KeptRecords(std::move(scene.table));
}

// Compares field by field, in table order. Expected positions are written in characters and
// converted to byte offsets for the encoding, so one list serves each encoding.
void ExpectRecords(const testing::KeptRecords& actual,
                   const std::vector<ExpectedRecord>& expected, Encoding encoding,
                   const std::string& what) {
  // A failed ASSERT returns from this helper at once, which keeps the loop from indexing past the
  // shorter list.
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const LinkRecord& r = actual[i];
    const ExpectedRecord& e = expected[i];
    const std::string where = what + " #" + std::to_string(i);
    EXPECT_EQ(r.newText(), e.newText) << where;
    EXPECT_EQ(r.foundText(), e.foundText) << where;
    // A negative tagPos is a marker such as kStyleUrlTag, not a place in the text, so it must not
    // be scaled.
    EXPECT_EQ(r.tagPos, e.tagPos < 0 ? e.tagPos : testing::Offset(e.tagPos, encoding)) << where;
    EXPECT_EQ(r.valuePos, testing::Offset(e.valuePos, encoding)) << where;
    // Length and quote width are compared unscaled: they count characters, whatever the encoding.
    EXPECT_EQ(r.valueLength, e.valueLength) << where;
    EXPECT_EQ(r.quoteWidth, e.quoteWidth) << where;
  }
}

// In a{x:url("gone.gif")} the parenthesis is at 7 and the quote at 8, so the value starts at 8 and
// its length is 8 letters plus 2 quotes, 10. Without quotes the value starts at 7 and the two
// parentheses make up the 10.
TEST(QuotedStyleUrls, TheRecordIsTheQuotedStringInsideTheParentheses) {
  struct Case {
    const char* what;
    std::string text;
    Scanner scanner;
    std::vector<ExpectedRecord> expected;
  };
  // These files decide the new texts: a.gif is listed only under img/, so it becomes img/a.gif,
  // and x/b c.gif becomes b c.gif. No listed file is called gone.gif, so its new text stays empty.
  const std::vector<std::string> listed = {"/s/img/a.gif", "/s/b c.gif"};
  const std::vector<Case> cases = {
      {"double quotes, a style sheet",
       "a{x:url(\"gone.gif\")}",
       Scanner::StyleSheet,
       {{"", "gone.gif", kStyleUrlTag, 8, 10, 1}}},
      {"single quotes, a style sheet",
       "a{x:url('gone.gif')}",
       Scanner::StyleSheet,
       {{"", "gone.gif", kStyleUrlTag, 8, 10, 1}}},
      {"white space before the quote",
       "a{x:url( 'gone.gif' )}",
       Scanner::StyleSheet,
       {{"", "gone.gif", kStyleUrlTag, 9, 10, 1}}},
      {"line break and tab before the quote",
       "a{x:url(\n\t\"gone.gif\")}",
       Scanner::StyleSheet,
       {{"", "gone.gif", kStyleUrlTag, 10, 10, 1}}},
      {"unquoted as before: the parentheses are the delimiters",
       "a{x:url(gone.gif)}",
       Scanner::StyleSheet,
       {{"\"\"", "gone.gif", kStyleUrlTag, 7, 10, 1}}},
      {"a moved image is repaired, quotes kept",
       "a{x:url(\"a.gif\")}",
       Scanner::StyleSheet,
       {{"img/a.gif", "a.gif", kStyleUrlTag, 8, 7, 1}}},
      {"a quoted name with a space gets no added quotes",
       "a{x:url('x/b c.gif')}",
       Scanner::StyleSheet,
       {{"b c.gif", "x/b c.gif", kStyleUrlTag, 8, 11, 1}}},
      {"a sound quoted link makes no record", "a{x:url('img/a.gif')}", Scanner::StyleSheet, {}},
      {"a STYLE block of a page",
       "<style>p{x:url( \"gone.gif\")} q{y:url('img/a.gif')}</style>",
       Scanner::Page,
       {{"", "gone.gif", kStyleUrlTag, 16, 10, 1}}},
  };
  for (Encoding encoding : testing::kEncodings) {
    for (const Case& c : cases) {
      ExpectRecords(Scan(c.text, encoding, c.scanner, listed), c.expected, encoding, c.what);
    }
  }
}

TEST(ScriptStrings, HttpsIsSearchedAfterHttp) {
  for (Encoding encoding : testing::kEncodings) {
    // One string a line: a "//" earlier on the line reads as a comment.
    const std::string script = "a='https://h/1.htm';\nb=\"http://h/2.htm\";\nc='ftp://h/3'";
    std::vector<std::string> found;
    // The temporary from Scan lives until the loop ends, so the texts are copied into strings of
    // their own.
    for (const LinkRecord& r : Scan(script, encoding, Scanner::Script)) {
      found.emplace_back(r.foundText());
    }
    EXPECT_EQ(found, (std::vector<std::string>{"http://h/2.htm", "https://h/1.htm", "ftp://h/3"}));
    found.clear();
    for (const LinkRecord& r : Scan("<script>" + script + "</script>", encoding, Scanner::Page)) {
      found.emplace_back(r.foundText());
    }
    EXPECT_EQ(found, (std::vector<std::string>{"http://h/2.htm", "https://h/1.htm", "ftp://h/3"}));
  }
}

// Only the page itself is listed, so a link that is taken is broken and leaves a record. An empty
// list therefore means that no attribute matched.
TEST(WholeAttributeNames, ALongerNameIsNotTheAttribute) {
  struct Case {
    std::string text;
    std::vector<std::string> found;
  };
  const Case cases[] = {
      {"<img srcset=\"s.gif 2x\" src=\"a.gif\">", {"a.gif"}},
      {"<a hreflang=\"en\" href=\"b.htm\">", {"b.htm"}},
      {"<iframe srcdoc=\"<p>hi</p>\" src=\"c.htm\">", {"c.htm"}},
      {"<a data-href=\"x.htm\" href=\"y.htm\">", {"y.htm"}},
      {"<a data-href=\"x.htm\">", {}},
      {"<img lowsrc=l.gif src=s.gif>", {"s.gif"}},
  };
  for (Encoding encoding : testing::kEncodings) {
    for (const Case& c : cases) {
      std::vector<std::string> found;
      for (const LinkRecord& r : Scan(c.text, encoding, Scanner::Page)) {
        found.emplace_back(r.foundText());
      }
      EXPECT_EQ(found, c.found) << c.text;
    }
  }
}

}  // namespace
}  // namespace hrefwise::scan
