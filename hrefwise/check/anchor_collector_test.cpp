/*
 * Checks the anchor reader, the digest index built on it and the decoders of URL and HTML text.
 * Two helpers gather a page's anchors into sets, one with the reader's own search for "<" and one
 * with the scan's table of them. Several tests hold the two sets against each other, so that both
 * ways of finding tags must agree. Being sets, they show neither the order of the anchors nor
 * repeated ones.
 */
#include "hrefwise/check/anchor_collector.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "hrefwise/check/html_text.h"
#include "hrefwise/scan/document_index.h"

namespace hrefwise::check {
namespace {

// Each name is copied into the set, because the view handed to the callback is valid during that
// call only.
std::set<std::string> AnchorsOf(std::string_view page) {
  std::set<std::string> anchors;
  ForEachAnchor(page, [&](std::string_view name) { anchors.emplace(name); });
  return anchors;
}

// The anchors as a check reads them during a scan: by the scan's table of the page's "<".
std::set<std::string> AnchorsByTagTable(const std::string& page) {
  // The table's offsets are applied to `page` itself, so they must count its bytes one for one;
  // the pages passed here are all 8-bit.
  const auto document = shared::text::DocumentFromBytes(page);
  const scan::DocumentIndex index(*document);
  std::set<std::string> anchors;
  ForEachAnchor(page, index.TagStarts(), [&](std::string_view name) { anchors.emplace(name); });
  return anchors;
}

// Writes the mark FF FE and then each unit with its low byte first, so U+263A becomes the bytes 3A
// 26.
std::string Utf16Bytes(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

// `present` speaks of `name` alone; other anchors of the page are not judged by it.
struct AnchorCase {
  const char* page;
  const char* name;
  bool present;
};

TEST(AnchorCollectorTest, TakesIdsOfEveryTagAndNamesOfATagsOnly) {
  const AnchorCase cases[] = {
      {"<h1 id=\"intro\">", "intro", true},
      {"<H1 ID='Intro'>", "Intro", true},
      {"<h1 id=intro>", "intro", true},
      {"<h1 id = \"intro\">", "intro", true},
      {"<h1 id=\"intro\">", "Intro", false},  // compared with letter case
      {"<a name=\"n1\"></a>", "n1", true},
      {"<A NAME=n1>", "n1", true},
      {"<img name=\"n1\">", "n1", false},   // name counts on A tags only
      {"<abbr name=\"n1\">", "n1", false},  // whole tag names
      {"<p data-id=\"x\">", "x", false},    // whole attribute names
      {"<p xid=\"x\" id=\"y\">", "y", true},
      {"<p title=\"id=x\" id=\"y\">", "x", false},
      {"<!-- <p id=\"c\"> -->", "c", false},
      {"<script>var s = '<p id=\"s\">';</script><p id=\"after\">", "s", false},
      {"<script>var s = '<p id=\"s\">';</SCRIPT><p id=\"after\">", "after", true},
      {"<p id=\"caf&eacute;\">", "caf\xC3\xA9", true},
      {"<p id=\"a&#38;b\">", "a&b", true},
      {"<p id=\"&#x263A;\">", "\xE2\x98\xBA", true},
      {"<p id=\"a&amp;b\">", "a&b", true},
      {"<p/id=\"slash\">", "slash", true},
      {"<p id=\"unterminated>", "unterminated>", true},
  };
  // The first check asks for one name, the second compares whole sets, so an anchor that only one
  // of the two ways finds fails here too.
  for (const AnchorCase& c : cases) {
    const std::set<std::string> anchors = AnchorsOf(c.page);
    EXPECT_EQ(anchors.count(c.name) > 0, c.present) << c.page << " for " << c.name;
    EXPECT_EQ(AnchorsByTagTable(c.page), anchors) << c.page;
  }
}

TEST(AnchorCollectorTest, ScanTableOfTagsGivesTheAnchorsOfTheReadersOwnSearch) {
  // Pages where a "<" is no tag, or stands where the reader does not look: in comments,
  // scripts and values, at the page's end, in markup cut short.
  const char* pages[] = {
      "<!-- <p id=c1> --> <p id=out1> <!-- <p id=c2>",
      "<!--> <p id=c3> --> <p id=out2>",
      "<!-<p id=half> <!<p id=bang> </p id=close> <?x <p id=pi>",
      "<script><p id=s1></script ><p id=s2><SCRIPT src=x><b id=s3></Script><i id=s4>",
      "<script>if (a<b) { x = '</scrip'; }<p id=s5></script><p id=s6>",
      "<script><p id=never>",
      "<p title=\"a<b id=inside>c\" id=v1><p title='<' id=v2><p title=<x id=v3>",
      "<a name=\"caf&eacute;\"><a name='&#x3C;p id=x&#62;'><a id=&lt;lt&gt;>",
      "<p\rid=cr><p\nid=lf><p\fid=ff><p\tid=tab>",
      "<p id=\"cut",
      "<p id=",
      "text <",
      "<<<p id=angles>>><<",
      "<a href=x name=n1 id=i1><A\nNAME=n2></a><area name=n3>",
  };
  // Only agreement is asked for here, not which anchors are right. Comments, scripts and quoted
  // values make the reader jump ahead, and the table must then pass over the entries left behind.
  for (const char* page : pages) {
    EXPECT_EQ(AnchorsByTagTable(page), AnchorsOf(page)) << page;
  }
  // UTF-16 pages are read as their UTF-8 text, whatever the table holds.
  const auto wide =
      shared::text::DocumentFromBytes(Utf16Bytes(u"<!-- <p id=c> --><p id=\"\u263A\"><a name=n2>"));
  // Stops the test before a null or 8-bit document could be used below.
  ASSERT_TRUE(wide && wide->isWide);
  const scan::DocumentIndex index(*wide);
  EXPECT_EQ(AnchorIndex::PageDigests(4, index), AnchorIndex::PageDigests(4, *wide));
  // Two empty lists would be equal as well, so the count is checked: the id and n2 give a digest
  // each, the commented c none.
  EXPECT_EQ(AnchorIndex::PageDigests(4, index).size(), 2u);
}

// The index has no slots yet. The empty name and "top" are answered before the table is looked at,
// and "bottom" must give false without probing it.
TEST(AnchorCollectorTest, EmptyFragmentAndTopAlwaysExist) {
  const AnchorIndex none;
  EXPECT_TRUE(none.Has(0, ""));
  EXPECT_TRUE(none.Has(0, "top"));
  EXPECT_TRUE(none.Has(0, "TOP"));
  EXPECT_FALSE(none.Has(0, "bottom"));
}

TEST(AnchorCollectorTest, IndexKeepsEachPageItsOwnAnchors) {
  AnchorIndex index;
  index.AddPage(3, *shared::text::DocumentFromBytes("<p id=a><p id=b>"));
  std::string many;
  // The table starts with 1024 slots and doubles before it would be more than half full, so some
  // 5000 digests take it to 16384, each growth placing the kept ones anew.
  for (int i = 0; i < 5000; ++i) {  // past several growths of the table
    many += "<p id=n" + std::to_string(i) + ">";
  }
  index.AddPage(7, *shared::text::DocumentFromBytes(many));
  EXPECT_TRUE(index.PageRead(3));
  EXPECT_FALSE(index.PageRead(4));
  // Page 4 lies inside the list of read pages, which page 7 stretched to eight entries; page 100
  // lies beyond its end.
  EXPECT_FALSE(index.PageRead(100));
  EXPECT_TRUE(index.Has(3, "a"));
  // The page number is part of the digest, so a name found on one page does not answer for
  // another.
  EXPECT_FALSE(index.Has(7, "a"));
  EXPECT_FALSE(index.Has(3, "n1"));
  EXPECT_TRUE(index.Has(7, "n0"));
  EXPECT_TRUE(index.Has(7, "n4999"));
  EXPECT_FALSE(index.Has(7, "n5000"));
}

TEST(AnchorCollectorTest, ReadsUtf16PagesAsTheirCharacters) {
  AnchorIndex index;
  index.AddPage(0, *shared::text::DocumentFromBytes(Utf16Bytes(u"<p id=\"\u263A\"><a name=n2>")));
  EXPECT_TRUE(index.Has(0, "\xE2\x98\xBA"));
  EXPECT_TRUE(index.Has(0, "n2"));
}

TEST(HtmlTextTest, DecodesPercentEscapesAndLeavesBrokenOnes) {
  EXPECT_EQ(PercentDecode("caf%C3%A9"), "caf\xC3\xA9");
  // A percent sign without two hex digits after it stays as written.
  EXPECT_EQ(PercentDecode("100%"), "100%");
  EXPECT_EQ(PercentDecode("%zz%4"), "%zz%4");
  // A reference without its semicolon, with an unknown name or without digits stays as written,
  // while number 0 becomes U+FFFD, the bytes EF BF BD.
  EXPECT_EQ(DecodeCharacterReferences("&amp&unknown;&#;&#0;"), "&amp&unknown;&#;\xEF\xBF\xBD");
}

TEST(AnchorCollectorTest, FindsTagsAfterTextOfAnyLength) {
  // Tags at every distance from each other and from the page's end, across the blocks
  // the reader looks through at a time.
  std::string page;
  std::set<std::string> expected;
  for (int gap = 0; gap < 40; ++gap) {
    page += std::string(static_cast<std::size_t>(gap), gap % 2 == 0 ? 'x' : '>');
    const std::string name = "a" + std::to_string(gap);
    page += "<p id=" + name + ">";
    expected.insert(name);
  }
  EXPECT_EQ(AnchorsOf(page), expected);
  EXPECT_EQ(AnchorsByTagTable(page), expected);
  // The tag is 11 characters long. With the sixteen-byte search, tails of 0 to 4 characters make a
  // page too short for a block, 5 to 15 put the "<" into the first block, and from 16 on it falls
  // to the search by single characters after it.
  for (std::size_t end = 0; end < 20; ++end) {
    const std::string tail = std::string(end, 'x') + "<b id=last>";
    EXPECT_EQ(AnchorsOf(tail), std::set<std::string>{"last"}) << end;
    EXPECT_EQ(AnchorsByTagTable(tail), std::set<std::string>{"last"}) << end;
  }
}

}  // namespace
}  // namespace hrefwise::check
