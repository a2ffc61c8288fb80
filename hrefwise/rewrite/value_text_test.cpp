/*
 * Checks the bytes that replace a value and the rule that makes local references relative. The
 * first tests compare BuildValueText's output byte for byte in both document widths, with records
 * made for the same text and width as the document, since the offsets differ between the two. The
 * others run ApplyRelativePathRule over one fixed document path for each path style.
 */
#include "hrefwise/rewrite/value_text.h"

#include <gtest/gtest.h>

#include "hrefwise/rewrite/rewrite_fixtures.h"

namespace hrefwise::rewrite {
namespace {

using shared::text::PathStyle;
using testing::Width;

// Returns the record by value, because the table that holds it ends with this call.
scan::LinkRecord RecordAt(std::string_view ascii, Width width, std::string_view value,
                          std::int32_t quoteWidth) {
  scan::LinkTable table;
  testing::AddAt(table, ascii, width, 0, {"", value, quoteWidth}, "");
  return table.record(0);
}

TEST(BuildValueTextTest, KeepsTheValuesOwnDelimitersAroundTheNewText) {
  struct Case {
    std::string_view text;
    std::string_view value;
    std::int32_t quoteWidth;
    std::string_view expected;
  };
  // Between them the cases cover double quotes, single quotes, parentheses, no delimiter at all,
  // and the two-character escaped quote of a script string.
  const Case cases[] = {
      {"<a href=\"x.htm\">", "\"x.htm\"", 1, "\"b.htm\""},
      {"<a href='x.htm'>", "'x.htm'", 1, "'b.htm'"},
      {"url(x.gif)", "(x.gif)", 1, "(b.htm)"},
      {"<a href=x.htm >", "x.htm", 0, "b.htm"},
      {"w(\"<a href=\\\"x.htm\\\">\")", "\\\"x.htm\\\"", 2, "\\\"b.htm\\\""},
  };
  for (const Case& c : cases) {
    for (Width width : {Width::Narrow, Width::WideLittleEndian}) {
      const auto document = testing::Document(c.text, width);
      const scan::LinkRecord record = RecordAt(c.text, width, c.value, c.quoteWidth);
      // Encode puts the two-byte mark before wide text; a value built for the middle of a document
      // has none, so those 2 bytes are dropped from the expected text.
      EXPECT_EQ(BuildValueText(document, record, "b.htm"),
                testing::Encode(c.expected, width).substr(width == Width::Narrow ? 0 : 2))
          << c.text;
    }
  }
}

// The wide expectations give their length explicitly, because a plain literal would end at its
// first zero byte. The two UTF-8 characters show the conversion: C3 A9 becomes the unit 00E9 and
// E6 97 A5 the unit 65E5, so five bytes turn into four.
TEST(BuildValueTextTest, WideDocumentsTakeUtf8AsCharactersAndOtherBytesThroughTheCodePage) {
  const std::string_view text = "<img src=x>";
  const auto document = testing::Document(text, Width::WideLittleEndian);
  const scan::LinkRecord record = RecordAt(text, Width::WideLittleEndian, "x", 0);
  EXPECT_EQ(BuildValueText(document, record, "a.gif"), std::string("a\0.\0g\0i\0f\0", 10));
  // 0x81 has no Windows-1252 character: '_'; 0x80 is the euro sign, 0xE9 e acute.
  EXPECT_EQ(BuildValueText(document, record, "\x81\x80\xE9"), std::string("_\0\xAC\x20\xE9\0", 6));
  // UTF-8, the program's own text, as its characters.
  EXPECT_EQ(BuildValueText(document, record, "\xC3\xA9\xE6\x97\xA5"),
            std::string("\xE9\0\xE5\x65", 4));
  // Narrow documents take the bytes as they are, UTF-8 included.
  const auto narrow = testing::Document(text, Width::Narrow);
  // The record is made anew for this width: the x is at byte 9 here but at byte 20 in the wide
  // document.
  EXPECT_EQ(BuildValueText(narrow, RecordAt(text, Width::Narrow, "x", 0), "caf\xC3\xA9"),
            "caf\xC3\xA9");
}

TEST(ApplyRelativePathRuleTest, WindowsStyle) {
  const std::string_view document = "D:\\web\\sub\\index.htm";
  struct Case {
    std::string_view text;
    std::string_view expected;
  };
  // File paths keep their backslashes, while file URLs come out with forward slashes. The
  // capitalised scheme is recognised by the rule, which ignores case, but MakeRelativePath hands
  // it back unchanged. A path that begins with a backslash and has no drive does not count as
  // absolute.
  const Case cases[] = {
      {"D:\\web\\img\\bg.gif", "..\\img\\bg.gif"},
      {"file://D|\\web\\img\\bg.gif", "../img/bg.gif"},
      {"\"D:\\web\\img\\b g.gif\"", "\"..\\img\\b g.gif\""},
      {"\"file://D|\\web\\img\\bg.gif\"", "\"../img/bg.gif\""},
      {"File://D|\\web\\sub\\a.gif", "File://D|\\web\\sub\\a.gif"},  // scheme in capitals
      {"file://E|\\pics\\a.gif", "file://E|\\pics\\a.gif"},          // another drive
      {"http://www.example.com/a.gif", "http://www.example.com/a.gif"},
      {"img/a.gif", "img/a.gif"},
      {"\\web\\a.gif", "\\web\\a.gif"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ApplyRelativePathRule(document, c.text, PathStyle::Windows), c.expected) << c.text;
  }
}

TEST(ApplyRelativePathRuleTest, PosixStyleTakesRootedPathsAsLocal) {
  const std::string_view document = "/web/sub/index.htm";
  struct Case {
    std::string_view text;
    std::string_view expected;
  };
  // The file URL is caught before the rooted-path test, so its backslashes come out as slashes.
  // The quoted path lies in the document's own folder and shrinks to the bare name, with its
  // quotes kept.
  const Case cases[] = {
      {"/web/img/bg.gif", "../img/bg.gif"},
      {"file://\\web\\img\\bg.gif", "../img/bg.gif"},
      {"\"/web/sub/b g.gif\"", "\"b g.gif\""},
      {"ftp://host/x.gif", "ftp://host/x.gif"},
      {"img/a.gif", "img/a.gif"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ApplyRelativePathRule(document, c.text, PathStyle::Posix), c.expected) << c.text;
  }
}

}  // namespace
}  // namespace hrefwise::rewrite
