// The file list over the real disk with symbolic links, on every system (under Wine, links
// of the Unix side, which it shows as Windows shows links): a file reached through two
// names is listed once, and the places of the adds are told by the folders that really
// hold a file. Hard links and trees deeper than one path can name: file_list_posix_test.cpp.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hrefwise/setup/file_list.h"
#include "hrefwise/setup/recording_add_observer.h"
#include "shared/fs/temp_tree.h"

namespace hrefwise::setup {
namespace {

const shared::text::PathStyle kStyle = shared::text::NativePathStyle();

// A page beside a link to it (the link first in sorted order, the page after it; the page
// first, the link after it) is listed once under the first name, the other told as left
// out; a link to a folder is not entered, and the folder added through it adds nothing new.
TEST(AddFolderWithLinks, AFileBesideALinkToItIsListedOnceUnderTheFirstName) {
  shared::fs::TempTree tree;
  ASSERT_TRUE(tree.Write("dup/page.htm", "p"));
  ASSERT_TRUE(tree.Write("dup/c/r_c.htm", "r"));
  if (!tree.Link("dup/link.htm", "page.htm") || !tree.Link("dup/c/a_link.htm", "r_c.htm") ||
      !tree.Link("duplink", "dup")) {
    GTEST_SKIP() << "no symbolic links here";
  }
  shared::fs::FileSystem& fs = shared::fs::RealFileSystem();
  RecordingObserver observer;
  FileList list;
  EXPECT_FALSE(AddFolder(list, fs, true, tree.Path("dup"), kStyle, observer));
  const std::vector<std::string> expected = {tree.Path("dup/link.htm"),
                                             tree.Path("dup/c/a_link.htm")};
  EXPECT_EQ(list.Entries(), expected);
  EXPECT_EQ(observer.sameFiles,
            (std::vector<std::pair<std::string, std::size_t>>{{tree.Path("dup/page.htm"), 0},
                                                              {tree.Path("dup/c/r_c.htm"), 1}}));
  EXPECT_FALSE(AddFolder(list, fs, true, tree.Path("duplink"), kStyle, observer));
  EXPECT_FALSE(AddFolder(list, fs, true, tree.Root(), kStyle, observer));
  EXPECT_EQ(list.Entries(), expected);
}

// The places of the adds hold the files the user chose: anything in a folder added with its
// subfolders, only the folder's own files without them, a picked file itself. Where a file
// lies is told by the folders that really hold it, so a path through a link counts where
// the link leads, and a sibling folder whose name begins with a listed one's is outside.
TEST(ListedPlaces, HoldWhatTheAddsChoseAndNothingBeside) {
  shared::fs::TempTree tree;
  for (const char* file : {"site/a.htm", "site/sub/deep/b.htm", "flat/c.htm", "flat/sub/d.htm",
                           "sitex/e.htm", "out/picked.htm", "out/other.htm", "out/deep/f.htm"}) {
    ASSERT_TRUE(tree.Write(file, "x"));
  }
  if (!tree.Link("sublink", "site/sub") || !tree.Link("site/up", "../out/deep")) {
    GTEST_SKIP() << "no symbolic links here";
  }
  FileList list;
  RecordingObserver observer;
  shared::fs::FileSystem& fs = shared::fs::RealFileSystem();
  AddFolder(list, fs, true, tree.Path("site"), kStyle, observer);
  AddFolder(list, fs, false, tree.Path("flat"), kStyle, observer);
  AddSelectedFiles(list, fs, FileSelection{tree.Path("out"), {"picked.htm"}}, kStyle, observer);
  const struct {
    const char* path;
    bool held;
  } cases[] = {
      {"site/a.htm", true},
      {"site/sub/deep/b.htm", true},
      {"flat/c.htm", true},
      {"flat/sub/d.htm", false},
      {"sitex/e.htm", false},
      {"out/picked.htm", true},
      {"out/other.htm", false},
      {"sublink/deep/b.htm", true},
      {"site/up/f.htm", false},
#ifndef _WIN32
      // ("..", which Windows takes away with the name before it, leads from where the link
      // leads on POSIX systems.)
      {"site/up/../other.htm", false},
#endif
  };
  const PlaceCheck check(fs, list.Places());
  for (const auto& c : cases) {
    const std::optional<shared::fs::FileInfo> info = fs.Examine(tree.Path(c.path));
    ASSERT_TRUE(info) << c.path;
    EXPECT_EQ(check.Holds(tree.Path(c.path), info->identity), c.held) << c.path;
  }
  list.Clear();
  const PlaceCheck none(fs, list.Places());
  const std::optional<shared::fs::FileInfo> info = fs.Examine(tree.Path("site/a.htm"));
  ASSERT_TRUE(info);
  EXPECT_FALSE(none.Holds(tree.Path("site/a.htm"), info->identity));
}

}  // namespace
}  // namespace hrefwise::setup
