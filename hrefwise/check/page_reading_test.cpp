/*
 * Runs ReadAsDeclared over a table of raw values, each with a declared character set and the bytes
 * expected back.
 */
#include "hrefwise/check/page_reading.h"

#include <gtest/gtest.h>

namespace hrefwise::check {
namespace {

TEST(PageReadingTest, ReadsRawBytesInTheDeclaredCharsetAndLeavesEscapes) {
  using enum shared::text::DeclaredCharset;
  struct Case {
    const char* value;
    shared::text::DeclaredCharset charset;
    const char* read;
  };
  // Under Windows-1252 \xC3\xAF is two characters, each two bytes in UTF-8, while \xEF alone is
  // one.
  const Case cases[] = {
      {"na\xC3\xAFve.htm", Windows1252, "na\xC3\x83\xC2\xAFve.htm"},
      {"na\xEFve.htm", Windows1252, "na\xC3\xAFve.htm"},
      {"\x80\x81%E9.htm", Windows1252, "\xE2\x82\xAC\xC2\x81%E9.htm"},  // an undefined byte
      {"na\xC3\xAFve.htm", Utf8, "na\xC3\xAFve.htm"},
      {"na\xEFve\xC3.htm", Utf8, "na\xEF\xBF\xBDve\xEF\xBF\xBD.htm"},
      {"na\xEFve.htm", None, "na\xEFve.htm"},
      {"na\xEFve.htm", Other, "na\xEFve.htm"},
      {"plain.htm", Windows1252, "plain.htm"},
  };
  for (const Case& c : cases) {
    // A changed reading is a view into `room`, so it has to outlive the comparison.
    std::string room;
    EXPECT_EQ(ReadAsDeclared(c.value, c.charset, room), c.read) << c.value;
  }
}

}  // namespace
}  // namespace hrefwise::check
