// Small documents that show what the scanners find: the scanner tests check the texts
// each one yields, and the plan round trip checks that every record the scan makes of
// them reads back from its plan and rewrites as a scan's own records do.
#pragma once

#include <string>
#include <vector>

#include "hrefwise/scan/scan_options.h"

namespace hrefwise::scan::testing {

struct PageFixture {
  const char* what;
  std::string text;
  void (*set)(ScanOptions&);       // options besides the defaults, or null
  std::vector<std::string> found;  // the found texts of the records, in table order
};

inline void TagsInScripts(ScanOptions& options) {
  options.tagsInScripts = true;
}

// Pages scanned with ScanPage, in table order of their records.
inline const std::vector<PageFixture>& PageFixtures() {
  static const std::vector<PageFixture> fixtures = {
      {"AREA is reached by the A and AREA searches",
       "<area href=\"x.htm\">",
       nullptr,
       {"x.htm", "x.htm"}},
      {"tag kind order, not document order",
       "<img src=i.gif><a href=a.htm>",
       nullptr,
       {"a.htm", "i.gif"}},
      {"BODY background, comments are not skipped",
       "<body background=b.gif><!-- <img src=c.gif> -->",
       nullptr,
       {"c.gif", "b.gif"}},
      {"tags in script blocks are skipped",
       "<a href=1.htm><script>x='<a href=2.htm>'</script><a href=3.htm>"
       "<script>y</script><a href=4.htm>",
       nullptr,
       {"1.htm", "3.htm", "4.htm"}},
      {"and taken with tagsInScripts",
       "<a href=1.htm><script>x='<a href=2.htm>'</script>",
       TagsInScripts,
       {"1.htm", "2.htm"}},
      {"an unclosed script hides every later tag but its own src",
       "<a href=1.htm><script src=s.js><a href=2.htm><img src=3.gif>",
       nullptr,
       {"1.htm", "s.js"}},
      {"the src search ends at a block without a closer",
       "<script src=1.js><script src=2.js></script>",
       nullptr,
       {"1.js"}},
      {"STYLE url( arguments, the block ending at '<'",
       "<style>a{background:url(1.gif)} b{x:url('2.gif')}</style> url(3.gif)",
       nullptr,
       {"1.gif", "2.gif"}},
      {"a STYLE block in a comment is searched to the comment's end",
       "<style><!-- a{x:url(1.gif)} p<q c{x:url(2.gif)} --></style>",
       nullptr,
       {"1.gif", "2.gif"}},
      {"a STYLE tag at the end of the document", "<style>a{x:url(1.gif)}", nullptr, {"1.gif"}},
      {"script strings, quotes included, comments skipped",
       "<script>a=\"http://h/1.htm\"; // b='http://h/2.htm'\n/* ftp://h/3 */\nc='gopher://h/4'"
       "</script>",
       nullptr,
       {"http://h/1.htm", "gopher://h/4"}},
      {"no script strings without scriptUrls",
       "<script>a=\"http://h/1.htm\"</script>",
       [](ScanOptions& o) { o.scriptUrls = false; },
       {}},
      {"an unclosed script is not searched for strings",
       "<script>a=\"http://h/1.htm\"",
       nullptr,
       {}},
      {"a value cut off by a tag end keeps its last character",
       "<img src=\"x.gif><p>",
       nullptr,
       {"x.gif"}},
      {"a single-quoted one too", "<a href='sub.htm><b>", nullptr, {"sub.htm"}},
      {"a backslash-quoted value cut off by a tag start", "<a href=\\\"x<b>", nullptr, {"x"}},
      {"one opened by a backslash and a single quote", "<a href=\\'sub.htm>", nullptr, {"sub.htm"}},
      {"a value that ends with the document's last character",
       "<a href=\"x.htm\"",
       nullptr,
       {"x.htm"}},
  };
  return fixtures;
}

// Texts of the other scanner tests: a page of every record position, a script and a style
// sheet.
inline const std::string kPlacesPage =
    "<img src=\"x.gif\"><style>p{a:url(y.gif)} q{b:url(z.gif)}</style>"
    "<script>s=\"http://h/u\"</script>";
inline const std::string kBackgroundPage =
    "<p><body background=b.gif><table><tr background=r.gif><td x background=d.gif>";
inline const std::string kScriptText =
    "x='<img src=a.gif>'; y=\"http://h/b.htm\";\nz='file:///c.htm'";
inline const std::string kStyleSheetText = "/* url(c.gif) */ a{x:url(d.gif)} url(";

}  // namespace hrefwise::scan::testing
