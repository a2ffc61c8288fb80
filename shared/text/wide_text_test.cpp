/*
 * Checks the conversion between byte names and UTF-16 in both directions, and the choice between
 * its two readings. Valid UTF-8 must widen and narrow back to the same bytes, while other input
 * must be refused by IsNameUtf8 and widened through the code page. Lengths around eight bytes
 * exercise both the word-wise scan and the sequence decoder.
 */
#include "shared/text/wide_text.h"

#include <gtest/gtest.h>

namespace shared::text {
namespace {

TEST(WideText, Utf8NamesWidenAndNarrowBackByteForByte) {
  const struct {
    std::string bytes;
    std::u16string units;
  } cases[] = {
      {"", u""},
      {"index.htm", u"index.htm"},
      {"caf\xC3\xA9.htm", u"caf\u00E9.htm"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xF0\x9F\x98\x80.gif", u"\U0001F600.gif"},
      {"\xED\xA0\x80x", std::u16string{char16_t(0xD800), u'x'}},  // a lone surrogate
      {"\xED\xBF\xBF", std::u16string{char16_t(0xDFFF)}},
      // Long ASCII runs before and after the sequences, which are read eight bytes at a time.
      {"/site/docs/caf\xC3\xA9.htm", u"/site/docs/caf\u00E9.htm"},
      {"1234567\xC3\xA9", u"1234567\u00E9"},
      {"12345678\xE2\x82\xAC"
       "12345678",
       u"12345678\u20AC12345678"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(IsNameUtf8(c.bytes)) << c.bytes;
    EXPECT_EQ(WidenName(c.bytes), c.units) << c.bytes;
    EXPECT_EQ(NarrowName(c.units), c.bytes) << c.bytes;
  }
}

TEST(WideText, BytesThatAreNotUtf8AreReadAsWindows1252) {
  const struct {
    std::string bytes;
    std::u16string units;
  } cases[] = {
      {"caf\xE9.htm", u"caf\u00E9.htm"},
      {"\x80", u"\u20AC"},
      {"\xC3", u"\u00C3"},                                // a sequence cut short
      {"\xC0\xAF", u"\u00C0\u00AF"},                      // an overlong '/'
      {"\xF4\x90\x80\x80", u"\u00F4\u0090\u20AC\u20AC"},  // past U+10FFFF
      {"\xC3\xA9\xE9", u"\u00C3\u00A9\u00E9"},            // one bad byte: the whole name is 1252
      {"/site/docs/caf\xE9.htm", u"/site/docs/caf\u00E9.htm"},
      {"12345678\xC3", u"12345678\u00C3"},
      {"1234567\xE9", u"1234567\u00E9"},
  };
  // Narrowing is not compared here: it writes UTF-8, so a lone E9 byte would come back as C3 A9.
  for (const auto& c : cases) {
    EXPECT_FALSE(IsNameUtf8(c.bytes)) << c.bytes;
    EXPECT_EQ(WidenName(c.bytes), c.units) << c.bytes;
  }
}

TEST(WideText, ReversedSurrogatePairsStayTwoUnits) {
  // Neither unit starts a pair: DC00 is no high surrogate and D800 has nothing after it, so
  // narrowing writes ED B0 80 ED A0 80.
  const std::u16string units{char16_t(0xDC00), char16_t(0xD800)};
  EXPECT_EQ(WidenName(NarrowName(units)), units);
}

}  // namespace
}  // namespace shared::text
