/*
 * Runs a table of document openings through DeclaredCharsetOf and checks that DeclaresUtf8 agrees
 * on each one. The rows cover the order of precedence, the forms a declaration may take, and names
 * or places that must not count.
 */
#include "shared/text/charset_declaration.h"

#include <gtest/gtest.h>

#include <string>

namespace shared::text {
namespace {

TEST(CharsetDeclarationTest, TellsTheFirstDeclarationOfTheFirst1024Bytes) {
  using enum DeclaredCharset;
  struct Case {
    std::string bytes;
    DeclaredCharset charset;
  };
  // In the row with 1010 spaces, "<meta charset=" takes 14 more bytes, so the name would begin
  // exactly at 1024 and nothing of it is seen: Other. With 1030 spaces the whole tag lies beyond
  // the limit: None.
  const Case cases[] = {
      {"<p>caf\xE9</p>", None},
      {"\xEF\xBB\xBF<meta charset=\"iso-8859-1\">", Utf8},
      {"<meta charset=\"UTF-8\">", Utf8},
      {"<META CHARSET=utf8>", Utf8},
      {"@charset \"utf-8\"; p{}", Utf8},
      {"<meta charset=\"iso-8859-1\">", Windows1252},
      {"<meta charset='Latin1'/>", Windows1252},
      {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">",
       Windows1252},
      {"<meta content=\"text/html;charset=CP1252\" http-equiv=content-type>", Windows1252},
      {"<meta charset=us-ascii>", Windows1252},
      {"@charset \"ISO-8859-1\"; p{}", Windows1252},
      {"<meta charset=\"iso-8859-15\">", Other},  // not Windows-1252 to a browser
      {"<meta charset=\"iso-8859-1x\">", Other},
      {"<meta charset=\"koi8-r\"><meta charset=\"utf-8\">", Other},  // the first counts
      {"<p>charset=iso-8859-1</p><meta charset=utf-8>", Utf8},       // a text, not a tag
      {std::string(1010, ' ') + "<meta charset=iso-8859-1>", Other},  // cut off at 1024
      {std::string(1030, ' ') + "<meta charset=utf-8>", None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DeclaredCharsetOf(c.bytes), c.charset) << c.bytes;
    // Windows1252, Other and None must all answer false here.
    EXPECT_EQ(DeclaresUtf8(c.bytes), c.charset == Utf8) << c.bytes;
  }
}

}  // namespace
}  // namespace shared::text
