#include "hrefwise/check/anchor_collector.h"

#include <gtest/gtest.h>

#include "hrefwise/check/html_text.h"

namespace hrefwise::check {
namespace {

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
  for (const AnchorCase& c : cases) {
    const AnchorSet anchors = CollectAnchors(std::string_view(c.page));
    EXPECT_EQ(anchors.count(c.name) > 0, c.present) << c.page << " for " << c.name;
  }
}

TEST(AnchorCollectorTest, EmptyFragmentAndTopAlwaysExist) {
  const AnchorSet none;
  EXPECT_TRUE(HasAnchor(none, ""));
  EXPECT_TRUE(HasAnchor(none, "top"));
  EXPECT_TRUE(HasAnchor(none, "TOP"));
  EXPECT_FALSE(HasAnchor(none, "bottom"));
}

TEST(AnchorCollectorTest, ReadsUtf16PagesAsTheirCharacters) {
  const std::u16string text = u"<p id=\"\u263A\"><a name=n2>";
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  const AnchorSet anchors = CollectAnchors(*shared::text::DocumentFromBytes(bytes));
  EXPECT_EQ(anchors.count("\xE2\x98\xBA"), 1u);
  EXPECT_EQ(anchors.count("n2"), 1u);
}

TEST(HtmlTextTest, DecodesPercentEscapesAndLeavesBrokenOnes) {
  EXPECT_EQ(PercentDecode("caf%C3%A9"), "caf\xC3\xA9");
  EXPECT_EQ(PercentDecode("100%"), "100%");
  EXPECT_EQ(PercentDecode("%zz%4"), "%zz%4");
  EXPECT_EQ(DecodeCharacterReferences("&amp&unknown;&#;&#0;"), "&amp&unknown;&#;\xEF\xBF\xBD");
}

}  // namespace
}  // namespace hrefwise::check
