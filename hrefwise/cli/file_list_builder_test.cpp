/*
 * Checks how a PATH is brought to its normal form before it is listed. On Windows the literal
 * prefix is dropped, both by AbsoluteNormalPath alone and through BuildFileList, which calls it on
 * each PATH; elsewhere the same characters stay in the name. The preprocessor picks one set of
 * tests, so a build runs only its own system's.
 */
#include "hrefwise/cli/file_list_builder.h"

#include <gtest/gtest.h>

#include "shared/fs/temp_tree.h"

namespace hrefwise::cli {
namespace {

#ifdef _WIN32
// The literal form of a path ("\\?\"), which users write for paths past MAX_PATH, names
// what the usual form names.
TEST(AbsoluteNormalPathTest, TheLiteralFormIsTheUsualOne) {
  const struct {
    const char* given;
    const char* expected;
  } cases[] = {
      {R"(\\?\C:\web\a.htm)", R"(C:\web\a.htm)"},
      {R"(\\?\C:\web\)", R"(C:\web)"},
      {R"(\\?\C:\)", R"(C:\)"},
      {R"(\\?\UNC\server\share\web)", R"(\\server\share\web)"},
      {R"(\\server\share\web\..\a.htm)", R"(\\server\share\a.htm)"},
      {R"(//server/share/web/)", R"(\\server\share\web)"},
      {R"(C:\web\sub\..\a.htm)", R"(C:\web\a.htm)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AbsoluteNormalPath(c.given), c.expected) << c.given;
  }
}

TEST(BuildFileListTest, AFolderAndAFileGivenInTheLiteralFormAreListed) {
  shared::fs::TempTree tree;
  ASSERT_TRUE(tree.Write("site/a.htm", "a"));
  ASSERT_TRUE(tree.Write("site/sub/b.htm", "b"));
  for (const std::string& given :
       {R"(\\?\)" + tree.Path("site"), R"(\\?\)" + tree.Path("site/sub/b.htm")}) {
    setup::FileList list;
    EXPECT_EQ(BuildFileList({given}, true, shared::fs::RealFileSystem(), list, "test: "),
              std::nullopt)
        << given;
    EXPECT_GE(list.Count(), 1u) << given;
  }
}
#else
// Elsewhere "\\?\" is a name like any other.
TEST(AbsoluteNormalPathTest, ABackslashPrefixIsPartOfAName) {
  // The leading slash makes the path absolute already, so the current folder does not enter the
  // result.
  EXPECT_EQ(AbsoluteNormalPath(R"(/web/\\?\C:\a)"), R"(/web/\\?\C:\a)");
}
#endif

}  // namespace
}  // namespace hrefwise::cli
