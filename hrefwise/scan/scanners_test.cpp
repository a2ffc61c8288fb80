/*
 * Runs the scanners and their search helpers on short texts and checks records, returned counts,
 * log lines, progress steps and the stop by Esc. The scanner tests build a Scene, scan a document
 * through its context and then read its table and observer. Both keep what earlier scans left, so
 * a test that scans twice with one scene has to clear them or allow for it. Expected positions are
 * written in characters and converted for each encoding. The index tests compare DocumentIndex
 * with a plain search or rule at every start, including starts outside the text.
 */
#include "hrefwise/scan/scanners.h"

#include <gtest/gtest.h>

#include "hrefwise/scan/document_index.h"
#include "hrefwise/scan/scan_driver.h"
#include "hrefwise/scan/scan_test_support.h"
#include "hrefwise/scan/scanner_fixtures.h"
#include "hrefwise/scan/tag_scanner.h"
#include "shared/fs/temp_tree.h"
#include "shared/text/document_search.h"

namespace hrefwise::scan {
namespace {

using testing::Encoding;
using testing::Scene;

// Found texts of the records that scanning `text` as a page (or script) makes.
std::vector<std::string> FoundTexts(const std::string& text, Encoding encoding, bool script,
                                    void (*set)(ScanOptions&) = nullptr) {
  // Only the page itself is listed, so links to other files are broken and leave records that can
  // be read back.
  Scene scene({"/s/page.htm"});
  if (set != nullptr) {
    set(scene.options);
  }
  const auto document = testing::MakeDocument(text, encoding);
  // The flag picks the scanner, not the path: ScanScript uses the path just for its log line, so a
  // page's path does for script text.
  const std::int32_t c = script ? ScanScript(scene.context, document, "/s/page.htm", 0)
                                : ScanPage(scene.context, document, "/s/page.htm", 0);
  EXPECT_EQ(c - 1, scene.table.recordCount());
  std::vector<std::string> found;
  // Texts are gathered in table order, so callers check the order of the passes as well. They are
  // copied, because the scene and its table end with this call.
  for (const LinkRecord& record : scene.table.records()) {
    found.emplace_back(record.foundText());
  }
  return found;
}

using Texts = std::vector<std::string>;

// A fixture without a set function runs with the default options, and an empty found list demands
// that the scan makes no record at all.
TEST(ScanPage, FindsWhatEachTagKindAndBlockHolds) {
  for (Encoding encoding : testing::kEncodings) {
    for (const testing::PageFixture& c : testing::PageFixtures()) {
      EXPECT_EQ(FoundTexts(c.text, encoding, false, c.set), c.found) << c.what;
    }
  }
}

TEST(ScanPage, LogsTheCountAndPlacesScriptStringsAtTheirQuote) {
  Scene scene({"/s/page.htm"});
  const std::string& text = testing::kPlacesPage;
  for (Encoding encoding : testing::kEncodings) {
    // The scene is shared by the encodings. Without clearing, record 3 would still be the one from
    // the first pass and the log would hold two lines.
    ClearLinkTable(scene.table);
    scene.observer.log.clear();
    const auto document = testing::MakeDocument(text, encoding);
    // Four records, one for the image, two for the style arguments and one for the script string,
    // on top of the starting 1.
    EXPECT_EQ(ScanPage(scene.context, document, "/s/page.htm", 0), 5);
    ASSERT_EQ(scene.observer.log.size(), 1u);
    const std::string width = encoding == Encoding::Ansi ? " ASCII" : " Unicode";
    // The size is read from the document because it counts bytes, so the same text gives a larger
    // number when it is wide.
    EXPECT_EQ(scene.observer.log[0], "/s/page.htm (" + std::to_string(document.size) +
                                         " bytes):" + width + ", 4 broken URL(s) found");
    // The script strings are searched last, so theirs is the last of the four records.
    const LinkRecord& string = scene.table.record(3);
    EXPECT_EQ(string.tagPos, kScriptStringTag);
    // The value starts at the opening quote, one character before the scheme.
    EXPECT_EQ(string.valuePos, testing::Offset(text.find("\"http"), encoding));
    // Ten characters of URL and two quotes, counted in characters in each encoding.
    EXPECT_EQ(string.valueLength, 12);
    EXPECT_EQ(string.quoteWidth, 1);
  }
}

// Searching for tags puts a.gif first, since the tag pass runs before the schemes. With scriptUrls
// off and tagsInScripts left at its default neither pass runs, and the list is empty.
TEST(ScanScript, OptionsDecideWhatIsSearched) {
  const std::string& text = testing::kScriptText;
  EXPECT_EQ(FoundTexts(text, Encoding::Ansi, true), (Texts{"http://h/b.htm", "file:///c.htm"}));
  EXPECT_EQ(FoundTexts(text, Encoding::Ansi, true, [](ScanOptions& o) { o.tagsInScripts = true; }),
            (Texts{"a.gif", "http://h/b.htm", "file:///c.htm"}));
  EXPECT_EQ(FoundTexts(text, Encoding::Ansi, true, [](ScanOptions& o) { o.scriptUrls = false; }),
            Texts{});
  // An unterminated string at the end of the file ends the search, it does not loop.
  EXPECT_EQ(FoundTexts("a='http://h/x", Encoding::Ansi, true), Texts{});
}

TEST(Scanners, MoveTheStepBarByTheirStepsAndLogTheirCount) {
  using Steps = std::vector<std::pair<std::int32_t, std::int32_t>>;
  // Steps 0 to n-1 of a bar of `steps`.
  const auto series = [](std::int32_t n, std::int32_t steps) {
    // For example, series(2, 5) gives {0, 5} and {1, 5}: steps count from 0 and the total stays
    // the same.
    Steps out;
    for (std::int32_t i = 0; i < n; ++i) {
      out.push_back({i, steps});
    }
    return out;
  };
  struct Case {
    std::string path;
    void (*set)(ScanOptions&);
    Steps steps;
  };
  // A page makes 15 tag steps, one for STYLE blocks and, with scriptUrls, one for all script
  // strings. A script makes one step per scheme, five in all, so with tags it reports 15 + 5 = 20
  // steps on a bar of 17 + 5 = 22. A style sheet reports none.
  const Case cases[] = {
      {"/s/p.htm", [](ScanOptions&) {}, series(17, 17)},
      {"/s/p.htm", [](ScanOptions& o) { o.scriptUrls = false; }, series(16, 16)},
      {"/s/a.js", [](ScanOptions& o) { o.scriptUrls = false; }, {}},
      {"/s/a.js", [](ScanOptions&) {}, series(5, 5)},
      // With tags the bar counts 17 tag steps, of which the tag scan makes 15.
      {"/s/a.js", [](ScanOptions& o) { o.tagsInScripts = true; }, series(20, 22)},
      {"/s/a.js",
       [](ScanOptions& o) {
         o.tagsInScripts = true;
         o.scriptUrls = false;
       },
       series(15, 17)},
      {"/s/a.css", [](ScanOptions&) {}, {}},
  };
  for (const Case& c : cases) {
    Scene scene({c.path});
    c.set(scene.options);
    // A text with no tag and no URL, so the count stays 1 and the steps depend on the options
    // alone.
    const auto document = testing::MakeDocument("x", Encoding::Ansi);
    const std::int32_t count =
        c.path.ends_with(".htm")  ? ScanPage(scene.context, document, c.path, 0)
        : c.path.ends_with(".js") ? ScanScript(scene.context, document, c.path, 0)
                                  : ScanStyleSheet(scene.context, document, c.path, 0);
    EXPECT_EQ(count, 1) << c.path;
    // Compares the whole series, so a step that is missing, repeated or out of order fails as
    // well.
    EXPECT_EQ(scene.observer.stepProgress, c.steps) << c.path;
    EXPECT_EQ(scene.observer.log,
              std::vector<std::string>{c.path + " (1 bytes): ASCII, 0 broken URL(s) found"});
  }
}

// The TD record comes before the TR one although the TR tag stands first in the text: the tag
// kinds are searched one after the other. Each tagPos is the offset of the tag's "<", not of the
// attribute.
TEST(ScanPage, BackgroundRecordsPointAtTheirTag) {
  Scene scene({"/s/page.htm"});
  const std::string& text = testing::kBackgroundPage;
  for (Encoding encoding : testing::kEncodings) {
    ClearLinkTable(scene.table);
    ScanPage(scene.context, testing::MakeDocument(text, encoding), "/s/page.htm", 0);
    // Must be an ASSERT, since the lines below read records 0 to 2.
    ASSERT_EQ(scene.table.recordCount(), 3);
    EXPECT_EQ(scene.table.record(0).tagPos, testing::Offset(text.find("<body"), encoding));
    EXPECT_EQ(scene.table.record(1).tagPos, testing::Offset(text.find("<td"), encoding));
    EXPECT_EQ(scene.table.record(2).tagPos, testing::Offset(text.find("<tr"), encoding));
  }
}

TEST(ScanStyleSheet, TakesEveryUrlArgumentAndChecksEscOnlyFirst) {
  Scene scene({"/s/a.css"});
  const auto document = testing::MakeDocument(testing::kStyleSheetText, Encoding::Ansi);
  // The argument in the comment and the one in the rule make two records; the bare "url(" at the
  // end makes none.
  EXPECT_EQ(ScanStyleSheet(scene.context, document, "/s/a.css", 0), 3);
  EXPECT_EQ(scene.observer.log.back(), "/s/a.css (37 bytes): ASCII, 2 broken URL(s) found");
  // Polls are counted over the life of the observer, so the stop is set relative to those already
  // made: the very next poll reports Esc.
  scene.observer.escapeAtPoll = scene.observer.polls + 1;
  EXPECT_EQ(ScanStyleSheet(scene.context, document, "/s/a.css", 0), -1);
  // Still the one line of the first scan, as a stopped scan adds none.
  EXPECT_EQ(scene.observer.log.size(), 1u);
}

TEST(ScanTags, EscAtAStepBoundaryReturnsTheNegatedCount) {
  Scene scene({"/s/page.htm"});
  scene.observer.escapeAtPoll = 8;  // before the IMG step
  const auto document = testing::MakeDocument("<a href=x.htm><img src=y.gif>", Encoding::Ansi);
  DocumentIndex index(document);
  std::int32_t step = 0;
  // One record was made before the stop, so the running count is 2 and comes back as -2. The step
  // was advanced before the poll that stopped the scan, so it reads 8 at the eighth poll.
  EXPECT_EQ(ScanTags(scene.context, index, 0, 1, step, 16, false), -2);
  EXPECT_EQ(step, 8);
  EXPECT_EQ(scene.table.recordCount(), 1);
}

TEST(FindTagOutsideScripts, SkipsBlocksAndEverythingAfterAnUnclosedOpener) {
  //                       0         1         2         3         4         5
  //                       0123456789012345678901234567890123456789012345678901234
  const std::string text = "<a1><script><a2></script><a3><SCRIPT><a4></SCRIPT><a5>";
  const std::string unclosed = "<a1><script><a2><a3>";
  struct Case {
    const std::string* text;
    std::int64_t start;
    std::int64_t found;
  };
  // From 1 the search passes over the tag at 12, inside the first block, and finds 25; from 26 it
  // passes over 37 and finds 50. In the unclosed text the tags at 12 and 16 are both hidden, so a
  // start at 1 finds nothing.
  const Case cases[] = {
      {&text, 0, 0},   {&text, 1, 25},    {&text, 26, 50},
      {&text, 51, -1}, {&unclosed, 0, 0}, {&unclosed, 1, -1},
  };
  for (Encoding encoding : testing::kEncodings) {
    for (const Case& c : cases) {
      const auto document = testing::MakeDocument(*c.text, encoding);
      const std::int64_t found =
          FindTagOutsideScripts(document, "A", testing::Offset(c.start, encoding));
      // The -1 for "not found" is no position and must not be scaled to the encoding.
      EXPECT_EQ(found, c.found < 0 ? -1 : testing::Offset(c.found, encoding))
          << *c.text << " from " << c.start;
    }
  }
}

TEST(IsInScriptComment, LineAndBlockComments) {
  struct Case {
    std::string text;
    bool commented;  // at the position of the 'X'
  };
  const Case cases[] = {
      {"a // b X", true},    {"a // b\nX", false}, {"a /* X */", true},
      {"/* a */ X", false},  {"X /* a", true},     {"X */", true},
      {"X", false},          {"'//' X", true},     {"/* a */ X /* b */", false},
      {"a //\r\n X", false},
  };
  for (Encoding encoding : testing::kEncodings) {
    for (const Case& c : cases) {
      const auto document = testing::MakeDocument(c.text, encoding);
      EXPECT_EQ(IsInScriptComment(document, testing::Offset(c.text.find('X'), encoding)),
                c.commented)
          << c.text;
    }
  }
}

// The indexed tag search against the plain character-level rule, from every start.
TEST(DocumentIndex, FindTagAgreesWithThePlainSearchFromEveryStart) {
  const std::string texts[] = {
      "",
      "<",
      "<a",
      "x<A HREF=a.htm><area href=b><IMG src=c><img",
      "<<a<<A<",
      "<SCRIPT><!-- a < b --></script><scripted></SCRIPT",
      "<\xe4<\x80<\xff<a",       // letters beyond ASCII after "<"
      "<a\r\n<\t<br><BODY><bo",  // a keyword cut off by the end
      "text without any tag at all",
      // Tags on both sides of the 16-byte steps of the table build, and in the tail.
      "...............<a..............<<IMG.............<<A<",
  };
  const std::string keywords[] = {"",        "A",   "a",    "AREA", "IMG", "SCRIPT",
                                  "/SCRIPT", "!--", "BODY", "\xe4", "BR"};
  for (Encoding encoding : testing::kEncodings) {
    for (const std::string& text : texts) {
      // Made anew for each text and encoding, because the loop below may append a byte to it.
      auto document = testing::MakeDocument(text, encoding);
      // A UTF-16 file with an odd last byte, too: no search may read that byte.
      for (int extra = 0; extra < (encoding == Encoding::Ansi ? 1 : 2); ++extra) {
        if (extra == 1) {
          // The added byte is a "<", so a search that read it as a character could report a tag
          // that is not there.
          document.bytes.push_back('<');
          document.size = static_cast<std::uint32_t>(document.bytes.size());
        }
        // Built after the byte is appended, so that the index sees the final content and size.
        const DocumentIndex index(document);
        const auto end = static_cast<std::int64_t>(document.bytes.size()) + 3;
        for (const std::string& keyword : keywords) {
          // Starts go byte by byte from before the text to past its end. In a wide document this
          // includes starts in the middle of a character.
          for (std::int64_t start = -2; start <= end; ++start) {
            // The index that has built its table, and a fresh one that searches directly.
            const std::int64_t plain = shared::text::FindTag(document, keyword, start);
            EXPECT_EQ(DocumentIndex(document).FindTag(keyword, start), plain);
            EXPECT_EQ(index.FindTag(keyword, start), plain)
                << "text \"" << text << "\", keyword \"" << keyword << "\", start " << start
                << ", encoding " << static_cast<int>(encoding) << ", odd byte " << extra;
          }
        }
      }
    }
  }
}

// The bytes are split into short literals because a hex escape takes every hex digit that follows:
// an "a" right after \xff would become part of it. The lengths are given because the text holds
// zero bytes, which would otherwise end it.
TEST(DocumentIndex, NonAsciiUnitsDoNotReadAsATagStart) {
  // U+FF1C (fullwidth "<") and a unit whose low byte is '<' are no "<"; U+003C is.
  const std::string bytes = std::string("\xff\xfe", 2) + std::string(
                                                             "\x1c\xff"
                                                             "a\0"
                                                             "<\x01"
                                                             "a\0"
                                                             "<\0"
                                                             "a\0",
                                                             12);
  const auto document = *shared::text::DocumentFromBytes(bytes);
  const DocumentIndex index(document);
  // The two bytes of the byte order mark count in positions. The units then start at 2, 4, 6, 8,
  // 10 and 12, and the real "<" is the one at 10.
  EXPECT_EQ(index.FindTag("A", 0), 10);
  EXPECT_EQ(index.FindTag("A", 0), shared::text::FindTag(document, "A", 0));
}

// The comment test as written: a "//" earlier on the line, or the block-comment rule over
// the next "/*" and "*/" after the position.
bool PlainIsInScriptComment(const shared::text::DocumentBuffer& document, std::int64_t p) {
  const int w = document.Width();
  // Walks back from p to the start of its line. A "//" that begins at p itself counts, since p is
  // the first position tested.
  for (std::int64_t q = p; q >= 0; q -= w) {
    const char ch = shared::text::CharAt(document, q);
    if (ch == '/' && shared::text::CharAt(document, q + w) == '/') {
      return true;
    }
    if (ch == '\r' || ch == '\n') {
      break;
    }
  }
  using shared::text::StopRule;
  const std::int64_t o = shared::text::FindInBlock(document, "/*", p, StopRule::NoStop);
  const std::int64_t k = shared::text::FindInBlock(document, "*/", p, StopRule::NoStop);
  return (o > p && k > p && k < o) || (o < 0 && k > p) || (o > p && k < 0);
}

TEST(DocumentIndex, IsInScriptCommentAgreesWithThePlainRuleEverywhere) {
  const std::string texts[] = {
      "a // b\nc /* d */ e // f // g\r\nh",
      "/*/ x */ y /**/ z *//",
      "// at the start\n\n//\n/",
      "x /* open without an end\n // and a line",
      "'//' \"/*\" end */ tail",
  };
  for (Encoding encoding : testing::kEncodings) {
    for (const std::string& text : texts) {
      const auto document = testing::MakeDocument(text, encoding);
      // One index answers all positions in rising order, so whatever it keeps between calls must
      // not change a later answer.
      DocumentIndex index(document);
      // Goes byte by byte to just past the end, so positions inside a wide character and beyond
      // the text must agree too.
      for (std::int64_t p = 0; p < static_cast<std::int64_t>(document.bytes.size()) + 2; ++p) {
        EXPECT_EQ(index.IsInScriptComment(p), PlainIsInScriptComment(document, p))
            << "text \"" << text << "\", position " << p << ", encoding "
            << static_cast<int>(encoding);
      }
    }
  }
}

}  // namespace
}  // namespace hrefwise::scan
