// The walk over what only a POSIX system has: symbolic links, pipes and permission bits.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "reverto/backup_walk_test_support.h"

namespace reverto {
namespace {

using shared::fs::RealFileSystem;
using shared::fs::TempTree;

TEST(BackupWalkTest, NothingOutsideTheTreeIsTouchedThroughLinks) {
  for (bool deleteMode : {kRestore, kDelete}) {
    TempTree tree;
    ASSERT_TRUE(tree.Write("outside/a.htm", "repaired"));
    ASSERT_TRUE(tree.Write("outside/a.htm.bak", "original"));
    ASSERT_TRUE(tree.Write("outside/b.htm.bak", "linked"));
    ASSERT_TRUE(tree.Write("site/c.htm.bak", "c"));
    ASSERT_TRUE(tree.Link("site/to-outside", "../outside"));
    ASSERT_TRUE(tree.Link("site/to-outside.bak", "../outside"));
    ASSERT_TRUE(tree.Link("site/loop", "."));
    ASSERT_TRUE(tree.Link("site/b.htm.bak", "../outside/b.htm.bak"));
    EXPECT_EQ(RunWalk(RealFileSystem(), tree.Path("site"), "bak", true, deleteMode), kWalkFinished);
    EXPECT_EQ(lastRun.processedBackupCount, 2);  // c.htm.bak and the link b.htm.bak itself
    const std::map<std::string, std::string> outside = {
        {"a.htm", "repaired"}, {"a.htm.bak", "original"}, {"b.htm.bak", "linked"}};
    EXPECT_EQ(FilesIn(tree, "outside"), outside);
    EXPECT_TRUE(tree.Exists("site/to-outside.bak"));
    EXPECT_FALSE(tree.Exists("site/b.htm.bak"));
    EXPECT_EQ(tree.Exists("site/b.htm"), deleteMode == kRestore);
  }
}

// Pipes, devices and dangling links are never backups, whatever their names; a link to
// a regular file is one.
TEST(BackupWalkTest, OnlyRegularFilesAndLinksToThemAreHandled) {
  for (bool deleteMode : {kRestore, kDelete}) {
    TempTree tree;
    ASSERT_EQ(mkfifo(tree.Path("pipe.htm.bak").c_str(), 0600), 0);
    ASSERT_TRUE(tree.Link("dangling.htm.bak", "nothing-here"));
    ASSERT_TRUE(tree.Write("target", "t"));
    ASSERT_TRUE(tree.Link("linked.htm.bak", "target"));
    EXPECT_EQ(RunWalk(RealFileSystem(), tree.Root(), "bak", true, deleteMode), kWalkFinished);
    EXPECT_EQ(lastRun.processedBackupCount, 1);
    EXPECT_TRUE(tree.Exists("pipe.htm.bak"));
    EXPECT_TRUE(tree.Exists("dangling.htm.bak"));
    EXPECT_FALSE(tree.Exists("pipe.htm"));
    EXPECT_FALSE(tree.Exists("linked.htm.bak"));
    EXPECT_EQ(tree.Exists("linked.htm"), deleteMode == kRestore);
    EXPECT_EQ(tree.Read("target"), "t");
  }
}

// A backup that leads to its file itself (a symbolic link to it, relative or absolute, or
// a second name left by a run killed before its rename) holds nothing else: a restore
// removes it and keeps the file as it is, text and all.
TEST(BackupWalkTest, ABackupThatLeadsToItsFileItselfGoesAndTheFileStays) {
  enum class Kind { RelativeLink, AbsoluteLink, HardLink };
  for (const Kind kind : {Kind::RelativeLink, Kind::AbsoluteLink, Kind::HardLink}) {
    SCOPED_TRACE(static_cast<int>(kind));
    TempTree tree;
    ASSERT_TRUE(tree.Write("site/page.htm", "the text"));
    switch (kind) {
      case Kind::RelativeLink:
        ASSERT_TRUE(tree.Link("site/page.htm.bak", "page.htm"));
        break;
      case Kind::AbsoluteLink:
        ASSERT_TRUE(tree.Link("site/page.htm.bak", tree.Path("site/page.htm")));
        break;
      case Kind::HardLink:
        ASSERT_EQ(link(tree.Path("site/page.htm").c_str(), tree.Path("site/page.htm.bak").c_str()),
                  0);
        break;
    }
    EXPECT_EQ(RunWalk(RealFileSystem(), tree.Path("site"), "bak", true, kRestore), kWalkFinished);
    EXPECT_EQ(lastRun.processedBackupCount, 1);
    struct stat st {};
    ASSERT_EQ(lstat(tree.Path("site/page.htm").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_nlink, 1u);
    const std::map<std::string, std::string> site = {{"page.htm", "the text"}};
    EXPECT_EQ(FilesIn(tree, "site"), site);
  }
}

TEST(BackupWalkTest, AFolderThatCannotBeReadFailsTheRun) {
  if (geteuid() == 0) {
    GTEST_SKIP() << "permissions do not bind root";
  }
  TempTree tree;
  ASSERT_TRUE(tree.Write("site/locked/a.htm.bak", "a"));
  ASSERT_TRUE(tree.Write("site/open/b.htm.bak", "b"));
  ASSERT_EQ(chmod(tree.Path("site/locked").c_str(), 0), 0);
  EXPECT_EQ(RunWalk(RealFileSystem(), tree.Path("site"), "bak", true, kDelete), kWalkFailed);
  EXPECT_EQ(
      Failures(tree),
      (std::vector<std::pair<std::string, std::string_view>>{{"site/locked", kCannotListReason}}));
  EXPECT_FALSE(tree.Exists("site/open/b.htm.bak"));
  EXPECT_EQ(RunWalk(RealFileSystem(), tree.Path("site"), "bak", false, kDelete), kWalkFinished);
}

}  // namespace
}  // namespace reverto
