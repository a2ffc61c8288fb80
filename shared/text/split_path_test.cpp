#include "shared/text/split_path.h"

#include <gtest/gtest.h>

namespace shared::text {
namespace {

struct SplitCase {
  const char* path;
  const char* dir;
  const char* name;
  const char* base;
  const char* ext;
};

void ExpectSplits(PathStyle style, const SplitCase& c) {
  const PathParts parts = SplitPath(c.path, style);
  EXPECT_EQ(parts.dir, c.dir) << c.path;
  EXPECT_EQ(parts.name, c.name) << c.path;
  EXPECT_EQ(parts.base, c.base) << c.path;
  EXPECT_EQ(parts.ext, c.ext) << c.path;
}

TEST(SplitPathTest, WindowsStyle) {
  const SplitCase cases[] = {
      {"index.htm", "", "index.htm", "index", "htm"},
      {"C:/web/", "C:/web", "", "", ""},
      {"C:\\web.old\\readme", "C:\\web.old", "readme", "readme", ""},
      {"C:\\web\\.htaccess", "C:\\web", ".htaccess", "", "htaccess"},
      {"x/y.tar.gz", "x", "y.tar.gz", "y.tar", "gz"},
      {"\\index.htm", "", "index.htm", "index", "htm"},
      // A drive root keeps its backslash; a deeper folder has no trailing separator.
      {"C:\\index.htm", "C:\\", "index.htm", "index", "htm"},
      {"C:\\web\\index.htm", "C:\\web", "index.htm", "index", "htm"},
      {"C:/index.htm", "C:\\", "index.htm", "index", "htm"},
      // A '/' after the last '\' does not count.
      {"a/b\\c/d.txt", "a/b", "c/d.txt", "c/d", "txt"},
      {"", "", "", "", ""},
      {"name.", "", "name.", "name", ""},
      {"C:\\a?b\\*.htm", "C:\\a?b", "*.htm", "*", "htm"},
  };
  for (const SplitCase& c : cases) {
    ExpectSplits(PathStyle::Windows, c);
  }
}

TEST(SplitPathTest, PosixStyle) {
  const SplitCase cases[] = {
      {"index.htm", "", "index.htm", "index", "htm"},
      {"/web/", "/web", "", "", ""},
      {"/web.old/readme", "/web.old", "readme", "readme", ""},
      {"/web/.htaccess", "/web", ".htaccess", "", "htaccess"},
      {"x/y.tar.gz", "x", "y.tar.gz", "y.tar", "gz"},
      // The folder of a file at the root is the root.
      {"/index.htm", "/", "index.htm", "index", "htm"},
      {"/web/index.htm", "/web", "index.htm", "index", "htm"},
      // The roles are swapped: the last '/' decides, a '\' only when there is no '/'.
      {"a\\b/c\\d.txt", "a\\b", "c\\d.txt", "c\\d", "txt"},
      {"web\\sub\\a.htm", "web\\sub", "a.htm", "a", "htm"},
      // ':' is an ordinary character here.
      {"C:/index.htm", "C:", "index.htm", "index", "htm"},
      {"", "", "", "", ""},
      {"name.", "", "name.", "name", ""},
      {"/a?b/*.htm", "/a?b", "*.htm", "*", "htm"},
  };
  for (const SplitCase& c : cases) {
    ExpectSplits(PathStyle::Posix, c);
  }
}

}  // namespace
}  // namespace shared::text
