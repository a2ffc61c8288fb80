// The file list over the real disk where symbolic links, hard links and trees deeper
// than one path can name are at home.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hrefwise/setup/file_list.h"
#include "hrefwise/setup/recording_add_observer.h"
#include "shared/fs/temp_tree.h"

namespace hrefwise::setup {
namespace {

using shared::text::PathStyle;

// On the real disk: a link back to the parent folder must not be followed, a link to a
// file is listed like a file.
TEST(AddFolder, RealFoldersWithLinkCyclesEnd) {
  namespace stdfs = std::filesystem;
  const stdfs::path root =
      stdfs::temp_directory_path() / ("hrefwise_file_list_" + std::to_string(getpid()));
  stdfs::remove_all(root);
  stdfs::create_directories(root / "site" / "sub");
  {
    std::FILE* f = std::fopen((root / "site" / "index.htm").c_str(), "w");
    std::fclose(f);
  }
  {
    std::FILE* f = std::fopen((root / "site" / "sub" / "b.htm").c_str(), "w");
    std::fclose(f);
  }
  stdfs::create_directory_symlink(root / "site", root / "site" / "sub" / "loop");
  stdfs::create_directory_symlink("..", root / "site" / "sub" / "up");
  stdfs::create_symlink(root / "site" / "index.htm", root / "site" / "sub" / "alias.htm");

  FileList list;
  RecordingObserver observer;
  const std::string site = (root / "site").string();
  EXPECT_FALSE(
      AddFolder(list, shared::fs::RealFileSystem(), true, site, PathStyle::Posix, observer));
  // alias.htm is index.htm under another name: the first path stays.
  EXPECT_EQ(list.Entries(), (std::vector<std::string>{site + "/index.htm", site + "/sub/b.htm"}));
  stdfs::remove_all(root);
}

// One file reached through two paths is listed once, whichever add meets the second
// path: a folder added again through a link, a page beside a link to it, two picks.
TEST(AddFolder, AFileUnderTwoPathsIsListedOnceUnderTheFirst) {
  shared::fs::TempTree tree;
  ASSERT_TRUE(tree.Write("dup/page.htm", "p"));
  ASSERT_TRUE(tree.Write("dup/c/r_c.htm", "r"));
  ASSERT_TRUE(tree.Link("dup/link.htm", "page.htm"));     // after its target in sorted order
  ASSERT_TRUE(tree.Link("dup/c/a_link.htm", "r_c.htm"));  // before its target
  ASSERT_TRUE(tree.Link("duplink", "dup"));
  ASSERT_EQ(link(tree.Path("dup/page.htm").c_str(), tree.Path("dup/hard.htm").c_str()), 0);
  shared::fs::FileSystem& fs = shared::fs::RealFileSystem();
  RecordingObserver observer;
  FileList list;
  EXPECT_FALSE(AddFolder(list, fs, true, tree.Path("dup"), PathStyle::Posix, observer));
  const std::vector<std::string> expected = {tree.Path("dup/hard.htm"),
                                             tree.Path("dup/c/a_link.htm")};
  EXPECT_EQ(list.Entries(), expected);
  ASSERT_EQ(observer.blocks.size(), 2u);
  EXPECT_EQ(observer.blocks[0].count, 1u);
  // Each path left out is told, with the entry that names its file.
  EXPECT_EQ(observer.sameFiles,
            (std::vector<std::pair<std::string, std::size_t>>{
                {tree.Path("dup/link.htm"), 0}, {tree.Path("dup/page.htm"), 0},
                {tree.Path("dup/c/r_c.htm"), 1}}));

  EXPECT_FALSE(AddFolder(list, fs, true, tree.Path("duplink"), PathStyle::Posix, observer));
  AddSelectedFiles(list, fs, {tree.Path("duplink"), {"page.htm", "link.htm"}}, PathStyle::Posix,
                   observer);
  AddSelectedFiles(list, fs, {tree.Path("dup/c/r_c.htm"), {}}, PathStyle::Posix, observer);
  EXPECT_EQ(list.Entries(), expected);
  ASSERT_EQ(observer.sameFiles.size(), 3u + 5u + 2u + 1u);
  EXPECT_EQ(observer.sameFiles.back(), std::make_pair(tree.Path("dup/c/r_c.htm"), std::size_t{1}));

  // Removing the first path of a file lets another path of it in again.
  list.RemoveEntries({0});
  AddSelectedFiles(list, fs, {tree.Path("dup"), {"link.htm", "page.htm"}}, PathStyle::Posix,
                   observer);
  EXPECT_EQ(list.Entries(),
            (std::vector<std::string>{tree.Path("dup/c/a_link.htm"), tree.Path("dup/link.htm")}));
}

// Deep trees are added whole and in order (the cost is measured by tools/bench/depth).
TEST(AddFolder, ATreeDeeperThanOnePathCanNameIsAddedWhole) {
  shared::fs::TempTree tree;
  const std::optional<std::string> deepest = tree.MakeChain("", 1200, "folder");
  ASSERT_TRUE(deepest);
  ASSERT_TRUE(tree.Write(*deepest + "/deep.htm", "d"));
  ASSERT_TRUE(tree.Write("top.htm", "t"));
  FileList list;
  RecordingObserver observer;
  EXPECT_FALSE(
      AddFolder(list, shared::fs::RealFileSystem(), true, tree.Root(), PathStyle::Posix, observer));
  EXPECT_EQ(list.Entries(),
            (std::vector<std::string>{tree.Path("top.htm"), tree.Path(*deepest + "/deep.htm")}));
}

}  // namespace
}  // namespace hrefwise::setup
