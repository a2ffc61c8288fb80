// Texts that the user gives (typed or chosen on the results page, the fixed URLs of the
// link deletion options, texts edited into a plan) are UTF-8 and may hold anything: they
// are written into a UTF-16 document as their characters, and what would end the value
// where it stands is written as an escape.
#include <gtest/gtest.h>

#include <vector>

#include "hrefwise/rewrite/rewrite_document.h"
#include "hrefwise/rewrite/rewrite_fixtures.h"
#include "shared/text/url_text.h"
#include "shared/text/wide_text.h"

namespace hrefwise::rewrite {
namespace {

using shared::text::PathStyle;
using testing::Width;

constexpr std::string_view kDocumentPath = "/site/sub/index.htm";

// `text` (UTF-8; a byte outside UTF-8 as its Windows-1252 character) as a file of `width`.
std::string FileBytes(std::string_view text, Width width) {
  if (width == Width::Narrow) {
    return std::string(text);
  }
  std::string bytes = "\xFF\xFE";
  for (const char16_t unit : shared::text::WidenName(text)) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

struct Case {
  std::string_view html;   // ASCII
  std::string_view tag;    // "<a", ...; empty for a style "url(" argument
  std::string_view value;  // the value as it stands, delimiters included
  std::int32_t quoteWidth;
  std::string newText;
  DeletionOptions options;
  std::string_view expected;
};

// The document rewritten with one record for `c.value`, in `width`.
std::string Rewritten(const Case& c, Width width) {
  scan::LinkTable table;
  const std::size_t tag = c.tag.empty() ? std::string_view::npos : c.html.find(c.tag);
  const std::int32_t tagPos = tag == std::string_view::npos
                                  ? scan::kStyleUrlTag
                                  : static_cast<std::int32_t>(testing::Offset(tag, width));
  const std::size_t value = c.html.find(c.value, tag == std::string_view::npos ? 0 : tag);
  scan::AddLinkRecord(table, c.newText, "found", 0, tagPos, testing::Offset(value, width),
                      static_cast<std::int32_t>(c.value.size()), c.quoteWidth);
  const auto document = testing::Document(c.html, width);
  std::string out;
  StringSink sink(out);
  EXPECT_EQ(RewriteDocument(document, sink, 0, kDocumentPath, table, c.options, PathStyle::Posix),
            1);
  return out;
}

DeletionOptions ImageReplacedBy(std::string url) {
  DeletionOptions options;
  options.imageUrls = UrlTreatment::Replace;
  options.imageUrl = std::move(url);
  return options;
}

void ExpectRewritten(const std::vector<Case>& cases) {
  for (Width width : {Width::Narrow, Width::WideLittleEndian}) {
    for (const Case& c : cases) {
      EXPECT_EQ(Rewritten(c, width), FileBytes(c.expected, width))
          << c.html << " with " << c.newText << (width == Width::Narrow ? "" : " (UTF-16)");
    }
  }
}

// In a page that declares UTF-8, and in a UTF-16 one.
TEST(GivenTextRewriteTest, Utf8TextsAreWrittenAsTheirCharacters) {
  const std::string browsed =
      "???" + shared::text::FileUrlOfPath("/site/dossi\xC3\xA9/x.htm", PathStyle::Posix);
  ExpectRewritten({
      {"<meta charset=utf-8><a href=\"x.htm\">",
       "<a",
       "\"x.htm\"",
       1,
       "dossi\xC3\xA9/x.htm",
       {},
       "<meta charset=utf-8><a href=\"dossi\xC3\xA9/x.htm\">"},
      {"<meta charset=utf-8><a href=\"x.htm\">",
       "<a",
       "\"x.htm\"",
       1,
       browsed,
       {},
       "<meta charset=utf-8><a href=\"../dossi\xC3\xA9/x.htm\">"},
      {"<meta charset=utf-8><a href=\"x.htm\">",
       "<a",
       "\"x.htm\"",
       1,
       "\xE6\x97\xA5\xE6\x9C\xAC.htm",
       {},
       "<meta charset=utf-8><a href=\"\xE6\x97\xA5\xE6\x9C\xAC.htm\">"},
      {"<meta charset=utf-8><a href=x.htm>",
       "<a",
       "x.htm",
       0,
       "\xF0\x9F\x98\x80.htm",
       {},
       "<meta charset=utf-8><a href=\xF0\x9F\x98\x80.htm>"},
      // A found text of a UTF-16 page, edited: its Windows-1252 bytes stand for the
      // characters that the page holds (in an 8-bit page they are bytes as ever).
      {"<meta charset=utf-8><a href=\"x.htm\">",
       "<a",
       "\"x.htm\"",
       1,
       "caf\xE9.htm?v=2",
       {},
       "<meta charset=utf-8><a href=\"caf\xE9.htm?v=2\">"},
      {"<meta charset=utf-8><img src=\"gone.gif\">", "<img", "\"gone.gif\"", 1, "",
       ImageReplacedBy("/site/img/\xC3\xA9t\xC3\xA9.gif"),
       "<meta charset=utf-8><img src=\"../img/\xC3\xA9t\xC3\xA9.gif\">"},
  });
}

// A browser reads an 8-bit page that declares no UTF-8 in a legacy code page, where a
// name's UTF-8 bytes would be other characters: there its characters outside ASCII are
// written as escapes, in a UTF-16 page as characters. A byte outside UTF-8 is one of the
// page's own characters and stays.
TEST(GivenTextRewriteTest, Utf8TextsAreWrittenAsEscapesWhereThePageIsReadInACodePage) {
  const std::string browsed =
      "???" + shared::text::FileUrlOfPath("/site/dossi\xC3\xA9/x.htm", PathStyle::Posix);
  const std::vector<std::pair<std::string_view, std::string_view>> pages = {
      {"", "<a href=\"x.htm\">"},
      {"<meta charset=\"iso-8859-1\">", "<a href=\"x.htm\">"},
      {"<meta http-equiv=Content-Type content=\"text/html; charset=windows-1252\">",
       "<a href=\"x.htm\">"},
      {"<p>charset=utf-8 is said in the text only</p>", "<a href=\"x.htm\">"},
  };
  for (const auto& [head, link] : pages) {
    const std::string html = std::string(head) + std::string(link);
    const auto expect = [&](std::string_view value) {
      return std::string(head) + "<a href=\"" + std::string(value) + "\">";
    };
    const std::string e1 = expect("dossi%C3%A9/x.htm");
    const std::string e2 = expect("../dossi%C3%A9/x.htm");
    const std::string e3 = expect("caf\xE9-%E2%82%AC.htm?v=2");
    scan::LinkTable table;
    for (const auto& [newText, expected] : std::vector<std::pair<std::string, std::string>>{
             {"dossi\xC3\xA9/x.htm", e1}, {browsed, e2}, {"caf\xE9-\xE2\x82\xAC.htm?v=2", e3}}) {
      const std::string narrow =
          Rewritten({html, "<a", "\"x.htm\"", 1, newText, {}, ""}, Width::Narrow);
      EXPECT_EQ(narrow, expected) << html << " with " << newText;
    }
  }
  // Declared UTF-8 in any of its forms: the characters as they are.
  for (const std::string_view head :
       {"\xEF\xBB\xBF", "<meta charset='UTF8'>", "<META content=\"text/html; CHARSET = \"utf-8\">",
        "@charset \"UTF-8\";"}) {
    const std::string html = std::string(head) + "<a href=\"x.htm\">";
    EXPECT_EQ(Rewritten({html, "<a", "\"x.htm\"", 1, "dossi\xC3\xA9/x.htm", {}, ""}, Width::Narrow),
              std::string(head) + "<a href=\"dossi\xC3\xA9/x.htm\">")
        << html;
  }
}

TEST(GivenTextRewriteTest, WhatWouldEndTheValueIsWrittenAsAnEscape) {
  const std::string browsed =
      "???" + shared::text::FileUrlOfPath("/site/moved/q\"u'o#te.htm", PathStyle::Posix);
  ExpectRewritten({
      {"<a href=\"x.htm\">",
       "<a",
       "\"x.htm\"",
       1,
       browsed,
       {},
       "<a href=\"../moved/q%22u'o%23te.htm\">"},
      {"<a href='x.htm'>",
       "<a",
       "'x.htm'",
       1,
       browsed,
       {},
       "<a href='../moved/q\"u%27o%23te.htm'>"},
      {"<a href=x.htm>", "<a", "x.htm", 0, browsed, {}, "<a href=../moved/q%22u%27o%23te.htm>"},
      {"<a href=\"x.htm\">", "<a", "\"x.htm\"", 1, "a<b>.htm", {}, "<a href=\"a%3Cb%3E.htm\">"},
      {"<a href=\"x.htm\">", "<a", "\"x.htm\"", 1, "a\tb\n.htm", {}, "<a href=\"a%09b%0A.htm\">"},
      // Without quotes of its own a space would end the value; quotes that the text
      // brings enclose it.
      {"<a href=x.htm>", "<a", "x.htm", 0, "a b.htm", {}, "<a href=a%20b.htm>"},
      {"<a href=x.htm>", "<a", "x.htm", 0, "\"a b's.htm\"", {}, "<a href=\"a b%27s.htm\">"},
      {"<a href=\"x.htm\">", "<a", "\"x.htm\"", 1, "a b.htm", {}, "<a href=\"a b.htm\">"},
      {"<a href=\"x.htm\">", "<a", "\"x.htm\"", 1, "\"", {}, "<a href=\"%22\">"},
      {"w(\"<a href=\\\"x.htm\\\">\")",
       "<a",
       "\\\"x.htm\\\"",
       2,
       "q\"t.htm",
       {},
       "w(\"<a href=\\\"q%22t.htm\\\">\")"},
      // A style argument ends at a brace however it is quoted, and at ")" without quotes.
      {"p{b:url(x.gif)}", "", "(x.gif)", 1, "a{b}(1).gif", {}, "p{b:url(a%7Bb%7D%281%29.gif)}"},
      {"p{b:url(\"x.gif\")}",
       "",
       "\"x.gif\"",
       1,
       "a{b} (1).gif",
       {},
       "p{b:url(\"a%7Bb%7D (1).gif\")}"},
      {"<a href=\"x.htm\">", "<a", "\"x.htm\"", 1, "a{b}.htm", {}, "<a href=\"a{b}.htm\">"},
      // The fixed URL of the options, into a value without quotes (a proposal of two
      // double quotes) and into one with them.
      {"<img src=gone.gif>", "<img", "gone.gif", 0, "\"\"", ImageReplacedBy("/site/i\"m g.gif"),
       "<img src=\"../i%22m g.gif\">"},
      {"<img src='gone.gif'>", "<img", "'gone.gif'", 1, "", ImageReplacedBy("it's.gif"),
       "<img src='it%27s.gif'>"},
  });
}

}  // namespace
}  // namespace hrefwise::rewrite
