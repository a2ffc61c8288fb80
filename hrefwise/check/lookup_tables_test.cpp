// Where the resolver looks its answers up: the listed paths (with and without letter
// case) and a folder's targets.
#include <gtest/gtest.h>

#include "hrefwise/check/listed_paths.h"
#include "hrefwise/check/target_cache.h"

namespace hrefwise::check {
namespace {

TEST(ListedPathsTest, FindsTheExactPathElseTheOneWithoutLetterCase) {
  setup::FileList files;
  for (const char* path :
       {"/site/index.htm", "/site/IMG/Logo.GIF", "/site/a-very-long-folder-name/page.htm",
        "/site/\xC3\x89t\xC3\xA9.htm", "/site/FAQ.html", "/site/faq.html"}) {
    files.Append(path);
  }
  struct Case {
    const char* path;
    std::int32_t listed, caseListed;
  };
  const Case cases[] = {
      {"/site/index.htm", 0, -1},
      {"/site/INDEX.HTM", -1, 0},
      {"/site/img/logo.gif", -1, 1},
      {"/site/IMG/Logo.GIF", 1, -1},
      {"/SITE/A-VERY-LONG-FOLDER-NAME/PAGE.HTM", -1, 2},
      {"/site/a-very-long-folder-name/page.ht", -1, -1},
      {"/site/\xC3\x89t\xC3\xA9.htm", 3, -1},
      {"/site/\xC3\xA9t\xC3\xA9.htm", -1, -1},  // only A-Z have another case
      // Bytes outside UTF-8 are read as Windows-1252 where they name no file as they stand.
      {"/site/\xC9t\xE9.htm", 3, -1},
      {"/site/\xC9T\xE9.HTM", -1, 3},
      {"/site/\xE9t\xE9.htm", -1, -1},
      {"", -1, -1},
      // Names that differ in letter case alone are two files of a case-sensitive disk.
      {"/site/FAQ.html", 4, -1},
      {"/site/faq.html", 5, -1},
      {"/site/Faq.html", -1, 4},
  };
  for (const Case& c : cases) {
    std::int32_t exact = -2, folded = -2;
    FindListed(files, c.path, exact, folded);
    EXPECT_EQ(exact, c.listed) << c.path;
    EXPECT_EQ(folded, c.caseListed) << c.path;
  }
}

TEST(TargetCacheTest, KeepsAnswersUntilClearedAndPastItsGrowth) {
  TargetCache cache;
  const auto keyOf = [](int i) { return "page" + std::to_string(i) + ".htm"; };
  const auto digestOf = [](const std::string& key) { return std::hash<std::string>{}(key); };
  // Enough answers to grow the table several times, some sharing their slot's start.
  for (int i = 0; i < 1000; ++i) {
    const std::string key = keyOf(i);
    const std::string path = "/site/" + key;
    LinkTarget target;
    target.kind = LinkKind::Local;
    target.path = path;
    target.listed = i;
    target.folderLink = i % 2 == 0;
    cache.Keep(key, i % 7 == 0 ? 42 : digestOf(key), target);
  }
  for (int i = 0; i < 1000; ++i) {
    const std::string key = keyOf(i);
    LinkTarget found;
    ASSERT_TRUE(cache.Find(key, i % 7 == 0 ? 42 : digestOf(key), found)) << key;
    EXPECT_EQ(found.path, "/site/" + key);
    EXPECT_EQ(found.listed, i);
    EXPECT_EQ(found.folderLink, i % 2 == 0);
  }
  LinkTarget found;
  EXPECT_FALSE(cache.Find("page7.htm", digestOf("page7.htm"), found));  // its digest is 42
  cache.Clear();
  EXPECT_FALSE(cache.Find(keyOf(1), digestOf(keyOf(1)), found));
  EXPECT_FALSE(cache.Find(keyOf(0), 42, found));
  cache.Keep("x.htm", 42, LinkTarget{LinkKind::Web, {}, false, false, -1, -1});
  ASSERT_TRUE(cache.Find("x.htm", 42, found));
  EXPECT_EQ(found.kind, LinkKind::Web);
}

TEST(TargetCacheTest, ForgetsAllOnceFull) {
  TargetCache cache;
  for (int i = 0; i <= 20000; ++i) {
    const std::string key = std::to_string(i);
    cache.Keep(key, std::hash<std::string>{}(key), LinkTarget{});
  }
  LinkTarget found;
  EXPECT_TRUE(cache.Find("20000", std::hash<std::string>{}(std::string("20000")), found));
  EXPECT_FALSE(cache.Find("0", std::hash<std::string>{}(std::string("0")), found));
}

}  // namespace
}  // namespace hrefwise::check
