/*
 * Checks the matcher by a table of patterns and texts, then the reading of an ignore file, then
 * the list that joins several patterns. The matcher's rows come in pairs where one rule decides,
 * such as "*.pdf" and "*.pdf*" on a URL with a fragment: a pattern has to cover the whole text.
 */
#include "hrefwise/check/shell_pattern.h"

#include <gtest/gtest.h>

namespace hrefwise::check {
namespace {

struct PatternCase {
  const char* pattern;
  const char* text;
  bool matches;
};

TEST(ShellPatternTest, MatchesAsTheShellDoesButStarCrossesSlashes) {
  const PatternCase cases[] = {
      {"*", "", true},
      {"*", "a/b/c.htm", true},
      {"http://*", "http://example.com/x", true},
      {"http://*", "https://example.com/x", false},
      {"*.pdf", "docs/manual.pdf", true},
      {"*.pdf", "docs/manual.pdf#page=2", false},
      {"*.pdf*", "docs/manual.pdf#page=2", true},
      {"api/*/index.htm", "api/a/b/index.htm", true},
      {"a?c", "abc", true},
      {"a?c", "ac", false},
      {"[abc]x", "bx", true},
      {"[!abc]x", "bx", false},
      {"[^abc]x", "dx", true},
      {"[a-c]x", "cx", true},
      {"[]]x", "]x", true},
      {"[x", "[x", true},  // an unclosed set is a character
      {"\\*x", "*x", true},
      {"\\*x", "ax", false},
      {"Page.htm", "page.htm", false},  // with letter case
      {"*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
      {"#*", "#top", true},
      {"", "", true},
      {"", "x", false},
  };
  // The row of repeated "*a" has no 'b' to find: a mismatch moves only the last '*', so the long
  // text is still given up quickly.
  for (const PatternCase& c : cases) {
    EXPECT_EQ(MatchesShellPattern(c.pattern, c.text), c.matches)
        << c.pattern << " against " << c.text;
  }
}

TEST(ShellPatternTest, IgnoreFileTakesOnePatternALineWithoutCommentsOrBlanks) {
  // The text mixes "\r\n" with "\n" and ends without a newline, so "last" shows that an unended
  // line counts.
  const auto patterns =
      ParseIgnoreFile("# generated pages\n  http://*  \r\n\n*.pdf\r\n   # indented comment\nlast");
  EXPECT_EQ(patterns, (std::vector<std::string>{"http://*", "*.pdf", "last"}));
  EXPECT_EQ(ParseIgnoreFile("\xEF\xBB\xBF*.pdf\r\n"), (std::vector<std::string>{"*.pdf"}));
}

TEST(ShellPatternTest, IgnoreListMatchesWhenAnyPatternDoes) {
  IgnoreList list;
  // A list without patterns matches nothing.
  EXPECT_FALSE(list.Matches("a.htm"));
  list.Add("*.gif");
  list.Add("old/*");
  EXPECT_TRUE(list.Matches("old/a.htm"));
  EXPECT_TRUE(list.Matches("x.gif"));
  EXPECT_FALSE(list.Matches("new/a.htm"));
}

}  // namespace
}  // namespace hrefwise::check
