#include "hrefwise/scan/url_parts.h"

#include <gtest/gtest.h>

namespace hrefwise::scan {
namespace {

TEST(SplitUrlValue, TheQueryIsTakenAsWrittenBeforeAnyFragment) {
  struct Case {
    const char* value;
    bool decode;
    const char* path;
    const char* query;
    const char* fragment;
  };
  const Case cases[] = {
      {"b.htm", true, "b.htm", "", ""},
      {"b.htm?x=1", true, "b.htm", "?x=1", ""},
      {"b.htm?x=1#part", true, "b.htm", "?x=1", "#part"},
      {"b.htm#part?x=1", true, "b.htm", "", "#part?x=1"},  // a "?" inside the fragment
      {"b.htm?", true, "b.htm", "?", ""},
      {"b.htm?a?b#c#d", true, "b.htm", "?a?b", "#c#d"},
      {"?page=2", true, "", "?page=2", ""},
      {"?page=2#top", true, "", "?page=2", "#top"},
      {"#top", true, "", "", "#top"},
      // The path alone is decoded; the query and the fragment stay as written.
      {"a%20b.htm?q=%20&amp;r#x%20y", true, "a b.htm", "?q=%20&amp;r", "#x%20y"},
      {"a%20b.htm?q=%20", false, "a%20b.htm", "?q=%20", ""},
      // An escaped "?" or "#" is part of the path, however many follow.
      {"a%3Fb.htm", true, "a?b.htm", "", ""},
      {"a%23b.htm?q", true, "a#b.htm", "?q", ""},
      {"h%23sh.htm#top", true, "h#sh.htm", "", "#top"},
      {"a%23b%3Fc.htm?x#y", true, "a#b?c.htm", "?x", "#y"},
      {"a%23b.htm", false, "a%23b.htm", "", ""},
      // The '#' of a numeric reference is part of the reference, decoded or not; a
      // reference of '#' or '?' stays as written.
      {"git-web&#45;&#45;browse.html#x", true, "git-web--browse.html", "", "#x"},
      {"git-web&#45;&#45;browse.html", false, "git-web&#45;&#45;browse.html", "", ""},
      {"a&#x2D;b.htm?q=&#45;#&#45;", true, "a-b.htm", "?q=&#45;", "#&#45;"},
      {"a&#35;b.htm&#63;c", true, "a&#35;b.htm&#63;c", "", ""},
      {"a&#45b.htm#x", true, "a&", "", "#45b.htm#x"},  // no ';': no reference
  };
  UrlParts parts;
  for (const Case& c : cases) {
    SplitUrlValue(c.value, c.decode, parts);
    EXPECT_EQ(parts.path, c.path) << c.value;
    EXPECT_EQ(parts.query, c.query) << c.value;
    EXPECT_EQ(parts.fragment, c.fragment) << c.value;
  }
}

// A UTF-16 page is seen through Windows-1252, the names on disk are UTF-8: the path
// that is looked up is the one of the value in UTF-8, decoded the same way, its
// references as UTF-8 characters and its percent escapes as the bytes of the name.
TEST(SplitUrlValue, AUtf16PagesPathIsLookedUpInUtf8) {
  struct Case {
    const char* seen;  // as the scan sees it (Windows-1252 bytes, '_' for the rest)
    const char* utf8;  // the same value in UTF-8
    bool decode;
    const char* path;
    const char* lookup;
  };
  const Case cases[] = {
      {"caf\xE9.htm", "caf\xC3\xA9.htm", true, "caf\xE9.htm", "caf\xC3\xA9.htm"},
      {"caf\xE9.htm?q=\xE9#\xE9", "caf\xC3\xA9.htm?q=\xC3\xA9#\xC3\xA9", true, "caf\xE9.htm",
       "caf\xC3\xA9.htm"},
      {"__.htm#x", "\xE6\x97\xA5\xE6\x9C\xAC.htm#x", true, "__.htm",
       "\xE6\x97\xA5\xE6\x9C\xAC.htm"},
      {"caf&eacute;%20x.htm", "caf&eacute;%20x.htm", true, "caf\xE9 x.htm", "caf\xC3\xA9 x.htm"},
      {"caf&eacute;.htm", "caf&eacute;.htm", false, "caf&eacute;.htm", "caf&eacute;.htm"},
      {"\xE9%C3%A9.htm", "\xC3\xA9%C3%A9.htm", true, "\xE9\xC3\xA9.htm", "\xC3\xA9\xC3\xA9.htm"},
  };
  UrlParts parts;
  for (const Case& c : cases) {
    const std::string utf8 = c.utf8;
    SplitUrlValue(c.seen, c.decode, parts, &utf8);
    EXPECT_EQ(parts.path, c.path) << c.seen;
    EXPECT_EQ(parts.LookupPath(), c.lookup) << c.seen;
    SplitUrlValue(c.seen, c.decode, parts);
    EXPECT_EQ(parts.LookupPath(), c.path) << c.seen;  // an 8-bit page keeps its bytes
  }
}

TEST(WebUrlPath, IsThePathAfterTheHost) {
  EXPECT_EQ(WebUrlPath("http://docs.example.org/3/library/os.html"), "/3/library/os.html");
  EXPECT_EQ(WebUrlPath("ftp://host"), "");
  EXPECT_EQ(WebUrlPath("http://host/"), "/");
  EXPECT_EQ(WebUrlPath("www.host.org/a/b.htm"), "/a/b.htm");
}

TEST(FindLinkedFile, ResolvesLocalLinksWithAndWithoutLetterCase) {
  setup::FileList files;
  for (const char* path : {"/site/index.htm", "/site/sub/Page.htm", "/site/img/a b.gif"}) {
    files.Append(path);
  }
  const auto style = shared::text::PathStyle::Posix;
  struct Case {
    std::int32_t page;
    const char* link;
    std::int32_t index;
    bool exactCase;
  };
  const Case cases[] = {
      {0, "sub/Page.htm", 1, true},
      {0, "SUB/page.htm", 1, false},
      {0, "sub\\Page.htm", 1, true},
      {0, "./sub/./Page.htm", 1, true},
      {1, "./../index.htm", 0, true},
      {1, "../index.htm", 0, true},
      {1, "../img/a b.gif", 2, true},
      {0, "file:///site/sub/Page.htm", 1, true},
      {0, "file:///SITE/index.htm", 0, false},
      {0, "gone.htm", -1, false},
      {0, "../../index.htm", -1, false},
  };
  for (const Case& c : cases) {
    const LinkedFile linked = FindLinkedFile(files, c.page, c.link, style);
    EXPECT_EQ(linked.index, c.index) << c.link;
    EXPECT_EQ(linked.exactCase, c.exactCase) << c.link;
  }
}

TEST(BeginsWithUriScheme, NeedsTwoCharactersOfSchemeSyntaxAndAColon) {
  const std::pair<const char*, bool> cases[] = {
      {"javascript:void(0)", true},
      {"data:,", true},
      {"svn+ssh:x", true},
      {"a1.-+b:x", true},
      {"C:\\x", false},
      {"c:/x", false},
      {"C|/x", false},
      {"1ab:x", false},
      {"a b:x", false},
      {"img/x.gif", false},
      {"x.htm?a=b:c", false},
      {":x", false},
  };
  for (const auto& [text, scheme] : cases) {
    EXPECT_EQ(BeginsWithUriScheme(text), scheme) << text;
  }
}

TEST(FindLinkedFileOfValue, SplitsOffQueryAndFragmentAndLeavesOtherSchemes) {
  setup::FileList files;
  for (const char* path : {"/site/index.htm", "/site/a b.htm"}) {
    files.Append(path);
  }
  const auto style = shared::text::PathStyle::Posix;
  const std::pair<const char*, std::int32_t> cases[] = {
      {"a%20b.htm?x=1#f", 1}, {"index.htm#f?x", 0}, {"file:///site/index.htm?q", 0},
      {"?page=2", -1},        {"#top", -1},         {"http://h/site/index.htm", -1},
      {"javascript:x()", -1},
  };
  for (const auto& [value, index] : cases) {
    EXPECT_EQ(FindLinkedFileOfValue(files, 0, value, true, style).index, index) << value;
  }
  EXPECT_EQ(FindLinkedFileOfValue(files, 0, "a%20b.htm", false, style).index, -1);
}

}  // namespace
}  // namespace hrefwise::scan
