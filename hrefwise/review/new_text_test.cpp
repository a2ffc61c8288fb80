/*
 * Checks with tables of cases how a proposal is split and which category follows from it. The
 * second test builds on the first, since CategoryOf decides from the parts that ParseNewText
 * returns.
 */
#include "hrefwise/review/new_text.h"

#include <gtest/gtest.h>

namespace hrefwise::review {
namespace {

// Covers marker and quotes apart and together. A quoted text keeps its closing quote in the
// compared part, so the two-character proposal of just quotes has an empty value but a compared
// text of one quote.
TEST(ParseNewText, SplitsMarkerQuotesAndValue) {
  struct Case {
    const char* text;
    bool marker;
    const char* rest;
    bool quoted;
    const char* value;
    const char* compared;
  };
  const Case cases[] = {
      {"", false, "", false, "", ""},
      {"a.gif", false, "a.gif", false, "a.gif", "a.gif"},
      {"\"\"", false, "\"\"", true, "", "\""},
      {"\"a b.gif\"", false, "\"a b.gif\"", true, "a b.gif", "a b.gif\""},
      {"\"", false, "\"", false, "\"", "\""},  // a single quote is not a quoted text
      {"???file://x", true, "file://x", false, "file://x", "file://x"},
      {"???\"file://a b\"", true, "\"file://a b\"", true, "file://a b", "file://a b\""},
      {"???", true, "", false, "", ""},
      {"??x", false, "??x", false, "??x", "??x"},
  };
  for (const Case& c : cases) {
    // All cases run through the same lines, so the trace tells which input failed.
    SCOPED_TRACE(c.text);
    const NewTextParts parts = ParseNewText(c.text);
    EXPECT_EQ(parts.marker, c.marker);
    EXPECT_EQ(parts.rest, c.rest);
    EXPECT_EQ(parts.quoted, c.quoted);
    EXPECT_EQ(parts.value, c.value);
    EXPECT_EQ(parts.compared, c.compared);
  }
}

TEST(CategoryOf, DecidesInTheListedOrder) {
  struct Case {
    const char* found;
    const char* proposal;
    Category category;
  };
  const Case cases[] = {
      {"a.gif", "a.gif", Category::DoNotChange},
      {"A.gif", "a.gif", Category::Replace},      // byte for byte, case counts here
      {"a.gif", "\"a.gif\"", Category::Replace},  // quotes added: never left unchanged
      {"a.gif", "", Category::Delete},
      {"a.gif", "\"\"", Category::Delete},
      {"", "", Category::DoNotChange},
      {"a.gif", "???file://x/a.gif", Category::ReplaceWithRelativePath},
      {"a.gif", "???", Category::Delete},
      {"a.gif", "img/a.gif", Category::Replace},
      {"\"", "\"", Category::DoNotChange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.found) + " / " + c.proposal);
    EXPECT_EQ(CategoryOf(c.found, c.proposal), c.category);
  }
}

}  // namespace
}  // namespace hrefwise::review
