#include "shared/text/printable_text.h"

#include <gtest/gtest.h>

namespace shared::text {
namespace {

TEST(PrintableTextTest, EscapesControlCharacters) {
  const struct {
    std::string_view text;
    std::string_view shown;
  } cases[] = {
      {"/site/a b.htm", "/site/a b.htm"},
      {"C:\\site\\a.htm", "C:\\site\\a.htm"},
      {"new\nline\t.htm", "new\\nline\\t.htm"},
      {"red\x1B[31m.htm\r", "red\\x1B[31m.htm\\r"},
      {std::string_view("nul\0del\x7F", 8), "nul\\x00del\\x7F"},
      {"caf\xC3\xA9 \xE6\x97\xA5\xF0\x9F\x98\x80", "caf\xC3\xA9 \xE6\x97\xA5\xF0\x9F\x98\x80"},
      {"csi\xC2\x9B"
       "2J \xC2\xA0",
       "csi\\u009B2J \xC2\xA0"},                    // C1 as UTF-8; NBSP is no control
      {"lat\xE9 \x9B \xC3", "lat\xE9 \\x9B \xC3"},  // bytes outside UTF-8: only C1 escaped
      {"nel\xC2\x85", "nel\\u0085"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PrintableText(c.text), c.shown) << c.shown;
  }
  std::string out = "x: ";
  AppendPrintable(out, "a\nb");
  EXPECT_EQ(out, "x: a\\nb");
}

TEST(PrintableTextTest, PlainPrintableIsAsciiFromSpaceToTildeAnywhereInALongLine) {
  // Every byte value at each place of lines shorter and longer than the blocks read at once.
  for (std::size_t length : {1u, 15u, 16u, 17u, 40u}) {
    for (std::size_t at = 0; at < length; at += (length > 17 ? 7 : 1)) {
      for (int value = 0; value < 256; ++value) {
        std::string line(length, 'a');
        line[at] = static_cast<char>(value);
        EXPECT_EQ(IsPlainPrintable(line), value >= 0x20 && value <= 0x7E)
            << "byte " << value << " at " << at << " of " << length;
      }
    }
  }
  EXPECT_TRUE(IsPlainPrintable(""));
  EXPECT_TRUE(IsPlainPrintable(std::string(100, '~') + " !"));
}

}  // namespace
}  // namespace shared::text
