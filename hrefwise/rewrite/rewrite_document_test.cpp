/*
 * Runs RewriteDocument over small documents and compares its output byte for byte with text
 * written out in full. The fixtures find a record's place by searching the ASCII text and turn it
 * into byte offsets for the chosen width; the rewriter then writes into a sink, and the returned
 * count is checked along with the bytes. A parameterised suite covers the main table of cases in
 * 8-bit and UTF-16 form. The later tests cover unclosed values, unchanged proposals, end tags near
 * comments, records that do not fit, and failing writes. No state passes from one test to another.
 */
#include "hrefwise/rewrite/rewrite_document.h"

#include <gtest/gtest.h>

#include <vector>

#include "hrefwise/rewrite/rewrite_fixtures.h"

namespace hrefwise::rewrite {
namespace {

using shared::text::PathStyle;
using testing::Place;
using testing::Width;

// The value is searched for from the start of the tag, so its text must not occur earlier in that
// tag: with a tag reading "a href=a", the value "a" would be found in the tag name and the record
// would point there. The order of the records in a case is their table order, which decides
// between records for one place.
struct Rec {
  Place place;
  std::string_view newText;
};

// The views point at string literals, which outlive the vector; a temporary std::string given here
// would leave them dangling. Entries are filled by position, so a new field belongs at the end
// with a default, as otherFileRecords has.
struct Case {
  const char* name;
  std::string_view text;
  std::vector<Rec> records;
  DeletionOptions options;
  std::string_view expected;
  std::int32_t otherFileRecords = 0;  // records of another document placed between
};

// The other choices keep their defaults, under which a deletion leaves its link or image untouched
// (see LeaveAsTheyAre), so just the text link choice acts in a case built with this.
DeletionOptions Text(TextLinkTreatment treatment) {
  DeletionOptions options;
  options.textLinks = treatment;
  return options;
}

// The URL matters for Replace alone. With `relative` false a full path such as D:\web\no.gif must
// come out exactly as typed.
DeletionOptions Images(UrlTreatment treatment, std::string url = "", bool relative = true) {
  DeletionOptions options;
  options.imageUrls = treatment;
  options.imageUrl = std::move(url);
  options.useRelativePaths = relative;
  return options;
}

// The form of the URL decides the slashes of the relative result: for a document in D:\web\sub,
// the path D:\web\img\bg.gif gives ..\img\bg.gif, while the same place typed as a file URL gives
// ../img/bg.gif.
DeletionOptions Backgrounds(UrlTreatment treatment, std::string url = "", bool relative = true) {
  DeletionOptions options;
  options.backgroundUrls = treatment;
  options.backgroundUrl = std::move(url);
  options.useRelativePaths = relative;
  return options;
}

// Records made from these entries take AddAt's default found text, "found". No proposal here
// equals it, so the rule that an unchanged proposal writes nothing plays no part; that rule has
// its own test below.
std::vector<Case> Cases() {
  // Built by a lambda called on the spot. Every deletion choice set here would alter a value, so
  // the frame source and the script string that use it can stay only because none of these choices
  // applies to them.
  const auto kEverything = [] {
    DeletionOptions options;
    options.textLinks = TextLinkTreatment::MakeEmpty;
    options.imageUrls = UrlTreatment::MakeEmpty;
    options.backgroundUrls = UrlTreatment::MakeEmpty;
    return options;
  }();
  // Several entries depend on order. ReplaceKeepsDelimitersAndTheRest lists the image before the
  // link that precedes it in the text, so the rewriter must sort by position. In
  // ConvertToTextKeepsALaterLinksEndTagWhenNoneFollows the second link starts before any end tag,
  // which ends the search, and the one end tag stays with the second link. In
  // RecordInsideARemovedStartTagIsPassedOver the title value lies in a tag already removed, so it
  // is not written, yet the count is still 2.
  return {
      {"NoRecordsCopiesTheDocument",
       "<p>plain <b>text</b></p>\r\n",
       {},
       {},
       "<p>plain <b>text</b></p>\r\n"},
      {"SameTextChangesNothing",
       "<a href=\"x.htm\">x</a>",
       {{{"<a", "\"x.htm\"", 1}, "x.htm"}},
       {},
       "<a href=\"x.htm\">x</a>"},
      {"ReplaceKeepsDelimitersAndTheRest",
       "<a href=\"x.htm\">x</a><img src='y.gif' alt=y>",
       {{{"<img", "'y.gif'", 1}, "pics/y.gif"}, {{"<a", "\"x.htm\"", 1}, "b.htm"}},
       {},
       "<a href=\"b.htm\">x</a><img src='pics/y.gif' alt=y>"},
      {"QuotedProposalWritesItsQuotes",
       "<a href=x.htm>x</a>",
       {{{"<a", "x.htm", 0}, "\"my page.htm\""}},
       {},
       "<a href=\"my page.htm\">x</a>"},
      {"QuoteWidthTwo",
       "document.write(\"<a href=\\\"x.htm\\\">go</a>\");",
       {{{"", "\\\"x.htm\\\"", 2}, "b.htm"}},
       {},
       "document.write(\"<a href=\\\"b.htm\\\">go</a>\");"},
      {"ReplaceThenDeleteForOnePlaceTakesTheDelete",
       "<a href=\"x.htm\">x</a>",
       {{{"<a", "\"x.htm\"", 1}, "b.htm"}, {{"<a", "\"x.htm\"", 1}, ""}},
       Text(TextLinkTreatment::MakeEmpty),
       "<a href=\"#\">x</a>"},
      {"LastOfTwoReplacementsForOnePlaceWins",
       "<a href=\"x.htm\">x</a>",
       {{{"<a", "\"x.htm\"", 1}, "b.htm"}, {{"<a", "\"x.htm\"", 1}, "c.htm"}},
       {},
       "<a href=\"c.htm\">x</a>"},
      {"ConvertToText",
       "<p><A href=x>Home</A></p>",
       {{{"<A", "x", 0}, ""}},
       Text(TextLinkTreatment::ConvertToText),
       "<p>Home</p>"},
      {"ConvertToTextStopsAtAbbr",
       "<A href=x><ABBR>e</ABBR></A>",
       {{{"<A", "x", 0}, ""}},
       Text(TextLinkTreatment::ConvertToText),
       "<ABBR>e</ABBR></A>"},
      {"ConvertToTextOfTwoLinks",
       "<a href=x>1</a> <a href=y>2</a>",
       {{{"<a", "x", 0}, ""}, {{"<a", "y", 0, 1}, ""}},
       Text(TextLinkTreatment::ConvertToText),
       "1 2"},
      {"ConvertToTextKeepsALaterLinksEndTagWhenNoneFollows",
       "<a href=x>1 <a href=y>2</a>",
       {{{"<a", "x", 0}, ""}},
       Text(TextLinkTreatment::ConvertToText),
       "1 <a href=y>2</a>"},
      {"RemoveScriptTags",
       "<SCRIPT src=x>code();</SCRIPT>!",
       {{{"<SCRIPT", "x", 0}, ""}},
       Text(TextLinkTreatment::ConvertToText),
       "code();!"},
      {"MakeEmptyScript",
       "<script src=\"x.js\"></script>",
       {{{"<script", "\"x.js\"", 1}, ""}},
       Text(TextLinkTreatment::MakeEmpty),
       "<script src=\"\"></script>"},
      {"MakeEmptyOfUnquotedValueWritesTwoQuotes",
       "<img src=x.gif>",
       {{{"<img", "x.gif", 0}, "\"\""}},
       Images(UrlTreatment::MakeEmpty),
       "<img src=\"\">"},
      {"AreaAndLinkGetAHash",
       "<link href=\"a.css\"><area href='m'>",
       {{{"<link", "\"a.css\"", 1}, ""}, {{"<area", "'m'", 1}, ""}},
       Text(TextLinkTreatment::ConvertToText),
       "<link href=\"#\"><area href='#'>"},
      {"StyleMakeEmptyWritesAHash",
       "<style src=\"s\">",
       {{{"<style", "\"s\"", 1}, ""}},
       Text(TextLinkTreatment::MakeEmpty),
       "<style src=\"#\">"},
      {"LeaveAsTheyAre",
       "<a href=\"x\">x</a><img src=\"y\">",
       {{{"<a", "\"x\"", 1}, ""}, {{"<img", "\"y\"", 1}, ""}},
       {},
       "<a href=\"x\">x</a><img src=\"y\">"},
      {"FrameScriptAndStyleTextStayWhateverTheOptions",
       "<frame src=\"f\"><p>s('u');</p>",
       {{{"<frame", "\"f\"", 1}, ""}, {{"", "'u'", 1}, ""}},
       kEverything,
       "<frame src=\"f\"><p>s('u');</p>"},
      {"ImageReplacementKeepsUrlAsTypedWithoutRelativePaths",
       "<IMG src=\"x\">",
       {{{"<IMG", "\"x\"", 1}, ""}},
       Images(UrlTreatment::Replace, "D:\\web\\no.gif", false),
       "<IMG src=\"D:\\web\\no.gif\">"},
      {"ImageReplacementQuotedForUnquotedValue",
       "<img src=x>",
       {{{"<img", "x", 0}, "\"\""}},
       Images(UrlTreatment::Replace, "no.gif"),
       "<img src=\"no.gif\">"},
      {"BackgroundReplacedByRelativeDrivePath",
       "<body background=\"bg\">",
       {{{"<body", "\"bg\"", 1}, ""}},
       Backgrounds(UrlTreatment::Replace, "D:\\web\\img\\bg.gif"),
       "<body background=\"..\\img\\bg.gif\">"},
      {"BackgroundReplacedByRelativeFileUrl",
       "<td background=\"bg\">",
       {{{"<td", "\"bg\"", 1}, ""}},
       Backgrounds(UrlTreatment::Replace, "file://D|\\web\\img\\bg.gif"),
       "<td background=\"../img/bg.gif\">"},
      {"MarkerAsksForARelativePath",
       "<a href=\"x\">",
       {{{"<a", "\"x\"", 1}, "???file://D|\\web\\sub\\deep\\x.htm"}},
       {},
       "<a href=\"deep/x.htm\">"},
      {"MarkerWithQuotes",
       "<a href=x>",
       {{{"<a", "x", 0}, "???\"D:\\web\\my x.htm\""}},
       {},
       "<a href=\"..\\my x.htm\">"},
      {"StartTagWithoutEndIsLeft",
       "<p>x</p><A href=x",
       {{{"<A", "x", 0}, ""}},
       Text(TextLinkTreatment::ConvertToText),
       "<p>x</p><A href=x"},
      {"EndTagWithoutCloseIsLeft",
       "<A href=x>Home</A",
       {{{"<A", "x", 0}, ""}},
       Text(TextLinkTreatment::ConvertToText),
       "Home</A"},
      {"RecordInsideARemovedStartTagIsPassedOver",
       "<a href=x title=\"t\">y</a>",
       {{{"<a", "x", 0}, ""}, {{"<a", "\"t\"", 1}, "new"}},
       Text(TextLinkTreatment::ConvertToText),
       "y"},
      {"OtherRecordsBetweenLetTheReplacementStand",
       "<a href=\"x.htm\">x</a>",
       {{{"<a", "\"x.htm\"", 1}, "b.htm"}, {{"<a", "\"x.htm\"", 1}, ""}},
       Text(TextLinkTreatment::MakeEmpty),
       "<a href=\"b.htm\">x</a>",
       1},
  };
}

// The width is the sole parameter; the cases are looped over inside the test, which is why each
// check adds the case name to its message.
class RewriteDocumentTest : public ::testing::TestWithParam<Width> {};

TEST_P(RewriteDocumentTest, ByteForByte) {
  const Width width = GetParam();
  for (const Case& c : Cases()) {
    scan::LinkTable table;
    bool first = true;
    for (const Rec& rec : c.records) {
      if (!first) {
        // The extra records go between two records of the case, not before the first. They
        // separate two records for one place in the table, so the second no longer follows the
        // first directly and does not override it: b.htm stays although a deletion comes later.
        for (std::int32_t n = 0; n < c.otherFileRecords; ++n) {
          // This record belongs to document 1 while the rewrite below is for document 0, so it
          // must be neither written nor counted.
          scan::AddLinkRecord(table, "z", "z", 1, 0, 0, 1, 0);
        }
      }
      first = false;
      // Positions depend on the width, lengths do not: a value at character 8 stands at byte 8 in
      // 8-bit form and at byte 18 in UTF-16 (2 for the mark, 2 for each character before it), but
      // is 7 characters long in both.
      testing::AddAt(table, c.text, width, 0, rec.place, rec.newText);
    }
    const auto document = testing::Document(c.text, width);
    std::string out;
    StringSink sink(out);
    // The path style is passed outright because the default follows the machine the test runs on,
    // and the drive paths in the cases need Windows rules everywhere. Relative results are worked
    // out from the folder D:\web\sub.
    const std::optional<std::int32_t> count = RewriteDocument(
        document, sink, 0, "D:\\web\\sub\\index.htm", table, c.options, PathStyle::Windows);
    // This must be an ASSERT, since the next line reads the optional's value. It leaves the test
    // at the first failed write, so later cases do not run.
    ASSERT_TRUE(count.has_value()) << c.name;
    EXPECT_EQ(*count, static_cast<std::int32_t>(c.records.size())) << c.name;
    // Encoding the expected text adds the byte-order mark in the wide form, so this also checks
    // that the mark is copied.
    EXPECT_EQ(out, testing::Encode(c.expected, width)) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, RewriteDocumentTest,
                         ::testing::Values(Width::Narrow, Width::WideLittleEndian),
                         [](const auto& info) {
                           // The test framework needs a distinct name for each width. Adding the
                           // big-endian form here would take a third name, and the expected text
                           // would have to be encoded little-endian, as the comment test below
                           // does.
                           return info.param == Width::Narrow ? "EightBit" : "Utf16";
                         });

// A value that a tag end cut off has no closing delimiter: its last characters are its
// own, and the new value is written without a closer; a closed one keeps its closer. Every
// opening form, before a tag end and at the very end. A value that the end of the document
// cuts off is no value a scan reads, and such a record (of a plan made by hand) is not
// written.
TEST(RewriteDocumentEdgeTest, WritesTheCloserOnlyForAClosedValue) {
  struct Case {
    std::string_view text;
    Place place;
    std::string_view expected;
  };
  // The closer is looked for in the last quoteWidth characters of the value. An opening double
  // quote and x.gif make 6 characters, so character 5, an "f", is checked and the value counts as
  // unclosed. A value opened by a backslash and a single quote but closed by a backslash and a
  // double quote has 9 characters; characters 7 and 8 are a valid closer, and it is kept as found.
  // A closed value at the very end is replaced even though its tag has no ">".
  const Case cases[] = {
      {"<img src=\"x.gif><p>", {"<img", "\"x.gif", 1}, "<img src=\"n.gif><p>"},
      {"<img src='x.gif><p>", {"<img", "'x.gif", 1}, "<img src='n.gif><p>"},
      {"<a href=\\\"sub.htm>", {"<a", "\\\"sub.htm", 2}, "<a href=\\\"n.gif>"},
      {"<a href=\\'sub.htm>", {"<a", "\\'sub.htm", 2}, "<a href=\\'n.gif>"},
      {"<a href=\\\"x<b>", {"<a", "\\\"x", 2}, "<a href=\\\"n.gif<b>"},
      {"p{b:url(x.gif}", {"", "(x.gif", 1}, "p{b:url(n.gif}"},
      {"<img src=\"x.gif\"", {"<img", "\"x.gif\"", 1}, "<img src=\"n.gif\""},
      {"<img src='x.gif'", {"<img", "'x.gif'", 1}, "<img src='n.gif'"},
      {"<a href=\\\"x.htm\\\"", {"<a", "\\\"x.htm\\\"", 2}, "<a href=\\\"n.gif\\\""},
      {"<a href=\\'x.htm\\'", {"<a", "\\'x.htm\\'", 2}, "<a href=\\'n.gif\\'"},
      {"<a href=\\'x.htm\\\"", {"<a", "\\'x.htm\\\"", 2}, "<a href=\\'n.gif\\\""},
      {"p{b:url(x.gif)", {"", "(x.gif)", 1}, "p{b:url(n.gif)"},
      {"<img src=x.gif>", {"<img", "x.gif", 0}, "<img src=n.gif>"},
      // Cut off by the end of the document: left as it is.
      {"<img src=x.gif", {"<img", "x.gif", 0}, "<img src=x.gif"},
      {"<img src=\"x.gif", {"<img", "\"x.gif", 1}, "<img src=\"x.gif"},
      {"<img src='x.gif", {"<img", "'x.gif", 1}, "<img src='x.gif"},
      {"<a href=\\\"x.htm", {"<a", "\\\"x.htm", 2}, "<a href=\\\"x.htm"},
      {"<a href=\\'x.htm", {"<a", "\\'x.htm", 2}, "<a href=\\'x.htm"},
      {"p{b:url(x.gif", {"", "(x.gif", 1}, "p{b:url(x.gif"},
  };
  for (Width width : {Width::Narrow, Width::WideLittleEndian}) {
    for (const Case& c : cases) {
      scan::LinkTable table;
      // The proposal must differ from the default found text, or nothing would be written and the
      // closer would go unchecked.
      testing::AddAt(table, c.text, width, 0, c.place, "n.gif");
      const auto document = testing::Document(c.text, width);
      std::string out;
      StringSink sink(out);
      // (Every record of the file counts, written or not.)
      EXPECT_EQ(RewriteDocument(document, sink, 0, "/d/i.htm", table, {}, PathStyle::Posix), 1);
      EXPECT_EQ(out, testing::Encode(c.expected, width)) << c.text;
    }
  }
}

// "Do not change" sets the proposal to the found text, which is the value decoded and
// without its control characters: the value's bytes must stay as they are.
TEST(RewriteDocumentEdgeTest, AProposalEqualToTheFoundTextWritesNothing) {
  struct Case {
    std::string_view text;
    Place place;
    std::string_view foundText;
  };
  const Case cases[] = {
      {"<a href=\"gone%20x.htm?a=1&amp;b=2\">",
       {"<a", "\"gone%20x.htm?a=1&amp;b=2\"", 1},
       "gone x.htm?a=1&b=2"},
      {"<a href=\"x\n.htm\">", {"<a", "\"x\n.htm\"", 1}, "x.htm"},
      {"<img src=\"x.gif><p>", {"<img", "\"x.gif", 1}, "x.gif"},
  };
  for (Width width : {Width::Narrow, Width::WideLittleEndian}) {
    for (const Case& c : cases) {
      scan::LinkTable table;
      // The same text is given as proposal and as found text, which is what marks the record as
      // unchanged. Written out, it would turn "%20" into a bare space and drop the line break.
      testing::AddAt(table, c.text, width, 0, c.place, c.foundText, c.foundText);
      const auto document = testing::Document(c.text, width);
      std::string out;
      StringSink sink(out);
      EXPECT_EQ(RewriteDocument(document, sink, 0, "/d/i.htm", table, {}, PathStyle::Posix), 1);
      EXPECT_EQ(out, document.bytes) << c.text;
    }
  }
  // The last record for the place decides: an unchanged value after a replacement stays.
  const std::string_view text = "<a href=\"x%20y.htm\">";
  scan::LinkTable table;
  // Both records share one place and follow each other, so the second decides. Its proposal equals
  // its found text, and b.htm must not appear; both still count.
  testing::AddAt(table, text, Width::Narrow, 0, {"<a", "\"x%20y.htm\"", 1}, "b.htm", "x y.htm");
  testing::AddAt(table, text, Width::Narrow, 0, {"<a", "\"x%20y.htm\"", 1}, "x y.htm", "x y.htm");
  std::string out;
  StringSink sink(out);
  const auto document = testing::Document(text, Width::Narrow);
  EXPECT_EQ(RewriteDocument(document, sink, 0, "/d/i.htm", table, {}, PathStyle::Posix), 2);
  EXPECT_EQ(out, text);
}

// The end tag of a converted link or a removed element is looked for outside comments:
// a comment keeps every byte, the "</a>" it holds included, and the real end tag goes.
TEST(RewriteDocumentEdgeTest, EndTagSearchPassesOverComments) {
  DeletionOptions options = Text(TextLinkTreatment::ConvertToText);
  // Needed by the case with an image inside the comment: its record has to change something there
  // while the link's end tag is still pending.
  options.imageUrls = UrlTreatment::MakeEmpty;
  struct Case {
    std::string_view text;
    std::vector<Place> places;  // each with an empty proposal
    std::string_view expected;
  };
  const Case cases[] = {
      {"<a href=\"gone5.htm\">w<!-- </a> --></a>!",
       {{"<a", "\"gone5.htm\"", 1}},
       "w<!-- </a> -->!"},
      {"<A href=x>w<!-- </A> -->x</A><p>", {{"<A", "x", 0}}, "w<!-- </A> -->x<p>"},
      // A start tag in a comment does not end the search either.
      {"<a href=x>w<!-- <a name=n> --></a>", {{"<a", "x", 0}}, "w<!-- <a name=n> -->"},
      // Comments do not nest: the first "-->" closes the comment.
      {"<a href=x>1<!-- <!-- --></a> -->", {{"<a", "x", 0}}, "1<!-- <!-- --> -->"},
      {"<a href=x>1<!--></a>", {{"<a", "x", 0}}, "1<!-->"},
      // A comment that never closes hides its end tag: only the start tag goes.
      {"<a href=x>w<!-- </a>", {{"<a", "x", 0}}, "w<!-- </a>"},
      {"<a href=x>w<!-- </a> -", {{"<a", "x", 0}}, "w<!-- </a> -"},
      // A link inside a comment ends inside it, and a link after it keeps its end tag.
      {"<!-- <a href=x>1</a> --><a href=y>2</a>", {{"<a", "x", 0}}, "<!-- 1 --><a href=y>2</a>"},
      // A record handled inside the comment does not make the comment's end tag the one.
      {"<a href=x>1<!-- <img src=\"g.gif\"> </a> --></a>",
       {{"<a", "x", 0}, {"<img", "\"g.gif\"", 1}},
       "1<!-- <img src=\"\"> </a> -->"},
      {"<iframe src=x>t<!-- </iframe> --></iframe>", {{"<iframe", "x", 0}}, "t<!-- </iframe> -->"},
  };
  // Both UTF-16 orders use the same record offsets, because the mark and each character take two
  // bytes in either.
  for (Width width : {Width::Narrow, Width::WideLittleEndian, Width::WideBigEndian}) {
    for (const Case& c : cases) {
      scan::LinkTable table;
      for (const Place& place : c.places) {
        testing::AddAt(table, c.text, width, 0, place, "");
      }
      const auto document = testing::Document(c.text, width);
      std::string out;
      StringSink sink(out);
      EXPECT_EQ(RewriteDocument(document, sink, 0, "/d/i.htm", table, options, PathStyle::Posix),
                static_cast<std::int32_t>(c.places.size()));
      // A big-endian document is held, and so written here, in little-endian order.
      const Width held = width == Width::Narrow ? Width::Narrow : Width::WideLittleEndian;
      EXPECT_EQ(out, testing::Encode(c.expected, held))
          << c.text << " width " << static_cast<int>(width);
    }
  }
}

TEST(RewriteDocumentEdgeTest, RecordThatDoesNotFitTheDocumentIsLeft) {
  const std::string_view text = "<a href=\"x\">1</a>";
  scan::LinkTable table;
  // The value starts at byte 8 and claims 40 characters, running to 48 in a text of 17 bytes.
  scan::AddLinkRecord(table, "b", "x", 0, 0, 8, 40, 1);
  // The value range is right here (the 3 characters at byte 8), but the tag position lies behind
  // the value, and a tag must start before its value.
  scan::AddLinkRecord(table, "", "x", 0, 900, 8, 3, 1);
  const auto document = testing::Document(text, Width::Narrow);
  std::string out;
  StringSink sink(out);
  DeletionOptions options;
  // Without this choice a deletion leaves the link alone anyway, and the empty proposal would
  // prove nothing about the fit.
  options.textLinks = TextLinkTreatment::ConvertToText;
  EXPECT_EQ(RewriteDocument(document, sink, 0, "/d/i.htm", table, options, PathStyle::Posix), 2);
  EXPECT_EQ(out, text);
}

TEST(RewriteDocumentFailureTest, StopsAtTheFirstFailedWrite) {
  class FailingSink final : public ByteSink {
   public:
    explicit FailingSink(int okWrites) : okWrites_(okWrites) {}
    bool Write(std::string_view bytes) override {
      // Exactly okWrites calls succeed. The counter keeps falling below zero, so once a write has
      // failed all later ones fail too.
      if (okWrites_-- <= 0) {
        return false;
      }
      written += bytes;
      return true;
    }
    std::string written;

   private:
    int okWrites_;
  };
  const std::string_view text = "<a href=\"x\">1</a><a href=\"y\">2</a>";
  scan::LinkTable table;
  testing::AddAt(table, text, Width::Narrow, 0, {"<a", "\"x\"", 1}, "b");
  testing::AddAt(table, text, Width::Narrow, 0, {"<a", "\"y\"", 1}, "c");
  const auto document = testing::Document(text, Width::Narrow);
  // Two new values and the three stretches of copied text around them make five writes, so any
  // limit from 0 to 4 must fail. A change in how the output is split into pieces changes this
  // bound and the 5 given to the last sink.
  for (int okWrites = 0; okWrites < 5; ++okWrites) {
    FailingSink sink(okWrites);
    // This tests for std::nullopt, not for a count of zero: an optional holding 0 would still be
    // true.
    EXPECT_FALSE(RewriteDocument(document, sink, 0, "/d/i.htm", table, {}, PathStyle::Posix))
        << okWrites;
  }
  FailingSink enough(5);
  EXPECT_EQ(RewriteDocument(document, enough, 0, "/d/i.htm", table, {}, PathStyle::Posix), 2);
  EXPECT_EQ(enough.written, "<a href=\"b\">1</a><a href=\"c\">2</a>");
}

}  // namespace
}  // namespace hrefwise::rewrite
