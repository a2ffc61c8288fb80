/*
 * Scans short pages and style sheets, written as strings, against a made-up site and compares the
 * link records that result. Each test but the last goes through ScanWith, which builds a fresh
 * scene, runs the scan and hands back the table of records, so no state passes from one case to
 * the next. The table-driven test checks text, kind, place and length of every record per
 * encoding, then scans again with the option off. The last test drives scenes itself, since it
 * needs the observer's progress and Esc settings.
 */
#include "hrefwise/scan/modern_links.h"

#include <gtest/gtest.h>

#include "hrefwise/scan/scan_test_support.h"
#include "hrefwise/scan/scanners.h"

namespace hrefwise::scan {
namespace {

using testing::Encoding;
using testing::Scene;

// A site of a page beside the files its links may lead to.
const std::vector<std::string> kSite = {
    "/s/p.htm", "/s/img/a.gif", "/s/img/b c.gif", "/s/media/v.mp4", "/s/next.htm", "/s/x.css",
};

// One record a case must yield. The lists are compared index by index, so their order matters as
// much as their content.
struct Expected {
  std::string foundText;
  // Empty where nothing in kSite is proposed, except for the unquoted t.vtt, gone.jpg and y.css,
  // which expect a bare pair of quote characters.
  std::string newText;
  LinkKind kind;
  std::string at;  // the text from the value's place on (its first occurrence in the page)
  // Counted in characters of the raw value, delimiters included: "v.mp4" with its quotes is 7, and
  // x/b%20c.gif is 11 although its found text has only 9.
  std::int32_t valueLength;
  // 1 where quotes or the parentheses of url( enclose the value and count in its length; 0 for
  // bare values and for srcset and refresh, whose place is that of the URL itself.
  std::int32_t quoteWidth;
};

testing::KeptRecords ScanWith(const std::string& text, Encoding encoding, bool modern,
                                 const std::string& path = "/s/p.htm") {
  // The scanned document takes the first place in the site, so a test with its own path has
  // /s/p.htm replaced, not added to.
  std::vector<std::string> files = kSite;
  files[0] = path;
  Scene scene(files);
  scene.options.modernLinks = modern;
  const auto document = testing::MakeDocument(text, encoding);
  // The ending of the path picks the scanner; a style sheet has no tags to search.
  const std::int32_t c = path.ends_with(".css") ? ScanStyleSheet(scene.context, document, path, 0)
                                                : ScanPage(scene.context, document, path, 0);
  // The result is one more than the number of records. This holds for a scan that runs to its end;
  // one stopped by Esc returns a negative number.
  EXPECT_EQ(c - 1, scene.table.recordCount());
  // The scene ends with this function, so the table is moved into the result for the caller to
  // read.
  return testing::KeptRecords(std::move(scene.table));
}

TEST(ModernLinks, EachKindIsFoundAndProposed) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<Expected> expected;
  };
  // Values that lead to a file of kSite, such as img/a.gif, make no record and so are missing from
  // the expected lists. Records come in the order of the search steps, not of the page: a.ogg
  // precedes gone.jpg because AUDIO src stands before VIDEO poster in kModernAttributes. In the
  // SVG case g1.htm keeps the Tag kind, as the classic search already holds a record at that
  // place.
  const std::vector<Case> cases = {
      {"a srcset of three, one broken and one moved",
       "<img srcset=\"img/a.gif 1x, gone.gif 2x,a.gif 3x\">",
       {{"gone.gif", "", LinkKind::Srcset, "gone.gif", 8, 0},
        {"a.gif", "img/a.gif", LinkKind::Srcset, "a.gif 3x", 5, 0}}},
      {"srcset of SOURCE, a trailing comma is no part of the URL",
       "<picture><source srcset=\"gone.gif, img/a.gif\"></picture>",
       {{"gone.gif", "", LinkKind::Srcset, "gone.gif", 8, 0}}},
      {"imagesrcset of LINK",
       "<link rel=preload imagesrcset=\"c.gif 100w\">",
       {{"c.gif", "", LinkKind::Srcset, "c.gif", 5, 0}}},
      {"a space of the proposed path is %20 in a srcset",
       "<img srcset='x/b%20c.gif'>",
       {{"x/b c.gif", "img/b%20c.gif", LinkKind::Srcset, "x/b", 11, 0}}},
      {"media sources, poster, object data",
       "<video src=\"v.mp4\" poster=gone.jpg><source src=\"media/v.mp4\"><track src=t.vtt>"
       "</video><audio src='a.ogg'></audio><object data=\"o.svg\"></object>",
       {{"v.mp4", "media/v.mp4", LinkKind::Attribute, "\"v.mp4", 7, 1},
        {"a.ogg", "", LinkKind::Attribute, "'a.ogg", 7, 1},
        {"t.vtt", "\"\"", LinkKind::Attribute, "t.vtt", 5, 0},
        {"gone.jpg", "\"\"", LinkKind::Attribute, "gone.jpg", 8, 0},
        {"o.svg", "", LinkKind::Attribute, "\"o.svg", 7, 1}}},
      {"forms and quotations",
       "<form action=\"send.htm\"><button formaction=next.htm></button></form>"
       "<blockquote cite=\"q.htm\"></blockquote>",
       {{"send.htm", "", LinkKind::Attribute, "\"send", 10, 1},
        {"q.htm", "", LinkKind::Attribute, "\"q.htm", 7, 1}}},
      {"SVG links: USE, A inside svg, xlink:href anywhere; A outside svg stays classic",
       "<svg><use href=\"#i\"/><a href=\"g1.htm\">x</a><image xlink:href=\"g2.png\"/></svg>"
       "<p xlink:href=\"g3.htm\"><a href=\"g4.htm\">",
       {{"g1.htm", "", LinkKind::Tag, "\"g1", 8, 1},
        {"g4.htm", "", LinkKind::Tag, "\"g4", 8, 1},
        {"g2.png", "", LinkKind::Attribute, "\"g2", 8, 1},
        {"g3.htm", "", LinkKind::Attribute, "\"g3", 8, 1}}},
      {"style attributes: quoted, spaced and unquoted url( arguments",
       "<div style=\"background:url( 'gone.gif' ) ; x:url(a.gif)\"><p STYLE='a:url(\"b c.gif\")'>",
       {{"gone.gif", "", LinkKind::StyleAttribute, "'gone", 10, 1},
        {"a.gif", "img/a.gif", LinkKind::StyleAttribute, "(a.gif", 7, 1},
        {"b c.gif", "img/b%20c.gif", LinkKind::StyleAttribute, "\"b c", 9, 1}}},
      {"a style attribute after a \"<\" in a quoted value",
       "<p title=\"a<b\" style=\"x:url(gone.gif)\">",
       {{"gone.gif", "", LinkKind::StyleAttribute, "(gone", 10, 1}}},
      {"no style attribute inside a script block or inside another attribute's value",
       "<script>s='<p style=\"y:url(s.gif)\">'</script><i title=\"style=x:url(t.gif)\">",
       {}},
      {"a refresh meta tag",
       "<meta http-equiv=\"Refresh\" content=\"5; URL=nxt.htm\">",
       {{"nxt.htm", "", LinkKind::Refresh, "nxt.htm", 7, 0}}},
      {"a refresh with quotes of its own, and one without the word",
       "<meta http-equiv=refresh content=\"0;url='img/b c.gif'\"><meta content='1;gone.htm' "
       "http-equiv='refresh'>",
       {{"gone.htm", "", LinkKind::Refresh, "gone.htm", 8, 0}}},
      {"no refresh without http-equiv or without a URL",
       "<meta content=\"0; url=x.htm\"><meta http-equiv=refresh content=5>",
       {}},
      {"@import strings of a STYLE block before its url() (classic, after the modern steps)",
       "<style>@import \"gone.css\"; @import 'x.css'; @import url(y.css);</style>",
       {{"gone.css", "", LinkKind::Import, "\"gone", 10, 1},
        {"y.css", "\"\"", LinkKind::Tag, "(y.css", 7, 1}}},
      {"whole tag names only: no VIDEOS, no FORMAT", "<videos src=a.mp4><format action=b.htm>", {}},
  };
  // ForEachTagWithAttribute takes a different path for two-byte documents than for 8-bit ones, so
  // each case must give the same records either way.
  for (Encoding encoding : testing::kEncodings) {
    for (const Case& c : cases) {
      const testing::KeptRecords records = ScanWith(c.text, encoding, true);
      // Must stop the test on a mismatch, because the loop below uses the index of a record to
      // read the expected list.
      ASSERT_EQ(records.size(), c.expected.size())
          << c.what << ", encoding " << static_cast<int>(encoding) << ", first found "
          << (records.empty() ? "" : records[0].foundText()) << ", last found "
          << (records.empty() ? "" : records.back().foundText());
      for (std::size_t i = 0; i < records.size(); ++i) {
        const LinkRecord& r = records[i];
        const Expected& e = c.expected[i];
        const std::string where = std::string(c.what) + " #" + std::to_string(i);
        EXPECT_EQ(r.foundText(), e.foundText) << where;
        EXPECT_EQ(r.newText(), e.newText) << where;
        EXPECT_EQ(r.kind, e.kind) << where;
        ASSERT_NE(c.text.find(e.at), std::string::npos) << where;
        // The character index becomes a byte offset for the encoding. Since find gives the first
        // occurrence, the text must be long enough to be unique: "a.gif 3x" is at 39, while plain
        // "a.gif" would match inside img/a.gif at 17.
        EXPECT_EQ(r.valuePos,
                  testing::Offset(static_cast<std::int64_t>(c.text.find(e.at)), encoding))
            << where;
        EXPECT_EQ(r.valueLength, e.valueLength) << where;
        EXPECT_EQ(r.quoteWidth, e.quoteWidth) << where;
      }
      // Without the option none of the modern kinds is looked at.
      for (const LinkRecord& r : ScanWith(c.text, encoding, false)) {
        EXPECT_EQ(r.kind, LinkKind::Tag) << c.what;
      }
    }
  }
}

// In a style sheet the url( record precedes the import, though it stands last in the text; in a
// page's STYLE block the import comes first. x.css is in the site and makes no record.
TEST(ModernLinks, StyleSheetsGiveTheirImports) {
  for (Encoding encoding : testing::kEncodings) {
    const std::string text = "@import 'gone.css';\n@import \"x.css\";\na{b:url(\"q.gif\")}";
    const auto records = ScanWith(text, encoding, true, "/s/y.css");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].foundText(), "q.gif");
    EXPECT_EQ(records[0].kind, LinkKind::Tag);
    EXPECT_EQ(records[1].foundText(), "gone.css");
    EXPECT_EQ(records[1].kind, LinkKind::Import);
    // "@import " is 8 characters long, so the place is that of the opening quote.
    EXPECT_EQ(records[1].valuePos, testing::Offset(8, encoding));
    // Without the option only q.gif is left.
    EXPECT_EQ(ScanWith(text, encoding, false, "/s/y.css").size(), 1u);
  }
}

TEST(ModernLinks, ScriptBlocksAreSkippedAsForTheClassicKinds) {
  const std::string text = "<script>x='<video src=a.mp4>'</script><video src=b.mp4>";
  std::vector<std::string> found;
  for (const LinkRecord& r : ScanWith(text, Encoding::Ansi, true)) {
    // Collected as strings of their own, because the records live only as long as the loop.
    found.emplace_back(r.foundText());
  }
  EXPECT_EQ(found, std::vector<std::string>{"b.mp4"});
}

TEST(ModernLinks, FiveMoreStepsOfTheBar) {
  Scene scene({"/s/p.htm"});
  scene.options.modernLinks = true;
  // A document without tags still passes through every step, so the progress does not depend on
  // what is found.
  const auto document = testing::MakeDocument("x", Encoding::Ansi);
  ScanPage(scene.context, document, "/s/p.htm", 0);
  ASSERT_EQ(scene.observer.stepProgress.size(), 22u);
  // Progress is reported before the step number is raised, so the last of 22 steps shows as 21.
  EXPECT_EQ(scene.observer.stepProgress.back(), (std::pair<std::int32_t, std::int32_t>{21, 22}));
  // Esc at the first modern step: the records of the tag kinds stay.
  Scene stopped({"/s/p.htm"});
  stopped.options.modernLinks = true;
  stopped.observer.escapeAtPoll = 16;
  const auto page = testing::MakeDocument("<a href=x.htm><video src=v.mp4>", Encoding::Ansi);
  // One record from the A tag makes the count 2, and Esc returns its negation. The VIDEO tag is
  // never searched, so v.mp4 adds nothing.
  EXPECT_EQ(ScanPage(stopped.context, page, "/s/p.htm", 0), -2);
  EXPECT_EQ(stopped.table.recordCount(), 1);
}

}  // namespace
}  // namespace hrefwise::scan
