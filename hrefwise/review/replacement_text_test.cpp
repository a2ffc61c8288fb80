/*
 * Checks the proposal built from an edit text and the text made from a browsed path, in both path
 * styles.
 */
#include "hrefwise/review/replacement_text.h"

#include <gtest/gtest.h>

namespace hrefwise::review {
namespace {

using shared::text::PathStyle;

// The rows vary one condition at a time: the quotes of the old proposal, the wish for a relative
// path, the kind of address and the path style. The same drive path gets the marker in the Windows
// style and none in the Posix style.
TEST(ReplacementNewText, MarkerAndQuotesFollowTheTextAndTheRecord) {
  struct Case {
    const char* current;  // the record's proposal before
    const char* edit;
    bool relative;
    PathStyle style;
    const char* expected;
  };
  const Case cases[] = {
      {"img/a.gif", "", false, PathStyle::Windows, ""},  // empty: the group becomes Delete
      {"\"x y.gif\"", "", false, PathStyle::Windows, "\"\""},
      {"\"\"", "img/a.gif", false, PathStyle::Windows, "\"img/a.gif\""},
      {"\"", "b.gif", false, PathStyle::Windows, "b.gif"},  // one quote is not quoted
      {"a.gif", "C:\\web\\b.gif", true, PathStyle::Windows, "???C:\\web\\b.gif"},
      {"a.gif", "c:/web/b.gif", true, PathStyle::Windows, "c:/web/b.gif"},
      {"a.gif", "file://D|\\w\\b.gif", true, PathStyle::Windows, "???file://D|\\w\\b.gif"},
      {"\"a b.gif\"", "file://x", true, PathStyle::Windows, "???\"file://x\""},
      {"a.gif", "FILE://x", true, PathStyle::Windows, "FILE://x"},  // case counts
      {"a.gif", "ftp://host/b.gif", true, PathStyle::Windows, "ftp://host/b.gif"},
      {"a.gif", "mailto:a@b.c", true, PathStyle::Windows, "mailto:a@b.c"},
      {"a.gif", "C:\\x://y", true, PathStyle::Windows, "C:\\x://y"},
      {"a.gif", "img/b.gif", true, PathStyle::Windows, "img/b.gif"},
      {"a.gif", "C:\\web\\b.gif", false, PathStyle::Windows, "C:\\web\\b.gif"},
      {"a.gif", "/srv/web/b.gif", true, PathStyle::Posix,
       "???"
       "/srv/web/b.gif"},
      {"a.gif", "/srv/web/b.gif", true, PathStyle::Windows, "/srv/web/b.gif"},
      {"a.gif", "C:\\web\\b.gif", true, PathStyle::Posix, "C:\\web\\b.gif"},
      {"???old", "", true, PathStyle::Posix, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.current) + " <- " + c.edit);
    EXPECT_EQ(ReplacementNewText(c.current, c.edit, c.relative, c.style), c.expected);
    EXPECT_EQ(TakesRelativeMarker(c.edit, c.style),
              std::string_view(ReplacementNewText("", c.edit, true, c.style)).starts_with("???"));
  }
}

// In the Windows style the drive's colon becomes '|' and the backslashes stay.
TEST(BrowsedFileText, GivesAFileUrlWithTheSeparatorsOfAUrl) {
  EXPECT_EQ(BrowsedFileText("D:\\web\\img\\a.gif", PathStyle::Windows),
            "file://D|\\web\\img\\a.gif");
  EXPECT_EQ(BrowsedFileText("/srv/web/a b.gif", PathStyle::Posix), "file:///srv/web/a b.gif");
  // '%', '#' and '?' have a meaning of their own in a URL and are escaped, whereas the space in
  // the case above stays as it is.
  EXPECT_EQ(BrowsedFileText("/srv/100%/#1?.gif", PathStyle::Posix),
            "file:///srv/100%25/%231%3F.gif");
}

}  // namespace
}  // namespace hrefwise::review
