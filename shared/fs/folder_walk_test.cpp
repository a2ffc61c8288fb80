#include "shared/fs/folder_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shared/fs/fault_injecting_file_system.h"
#include "shared/fs/memory_file_system.h"
#include "shared/fs/temp_tree.h"

namespace shared::fs {
namespace {

std::size_t OpenDescriptors() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

// Walks the subfolders in name order and records what it saw: each folder's path, and
// its entries' names, or "(unlisted)".
class RecordingVisitor : public FolderWalkVisitor {
 public:
  std::vector<std::string> visited;
  std::map<std::string, std::vector<std::string>> names;
  std::size_t mostDescriptors = 0;
  std::function<void(const std::string&)> onVisit;
  std::string stopAt;
  bool enterLinks = false;  // names links to folders as subfolders too

  bool VisitFolder(const std::string& path, std::optional<std::vector<FolderEntry>> entries,
                   std::vector<std::string>& subfolders) override {
    visited.push_back(path);
    mostDescriptors = std::max(mostDescriptors, OpenDescriptors());
    if (onVisit) {
      onVisit(path);
    }
    if (!entries) {
      names[path] = {"(unlisted)"};
      return path != stopAt;
    }
    std::vector<std::string>& seen = names[path];
    for (const FolderEntry& entry : *entries) {
      seen.push_back(entry.name);
      if (entry.kind == EntryKind::Folder || (enterLinks && entry.kind == EntryKind::FolderLink)) {
        subfolders.push_back(entry.name);
      }
    }
    std::sort(subfolders.begin(), subfolders.end());
    std::sort(seen.begin(), seen.end());
    return path != stopAt;
  }
};

TEST(FolderWalkTest, FoldersComeBeforeTheirSubfoldersAndEachSubtreeBeforeTheNext) {
  MemoryFileSystem fs;
  ASSERT_TRUE(fs.AddFile("/w/b/x.htm", "x"));
  ASSERT_TRUE(fs.AddFolder("/w/a/deep"));
  ASSERT_TRUE(fs.AddFolder("/w/c"));
  ASSERT_TRUE(fs.AddFolderLink("/w/a/up", "/w"));
  RecordingVisitor visitor;
  WalkFolders(fs, "/w", '/', visitor);
  EXPECT_EQ(visitor.visited, (std::vector<std::string>{"/w", "/w/a", "/w/a/deep", "/w/b", "/w/c"}));
  EXPECT_EQ(visitor.names["/w/a"], (std::vector<std::string>{"deep", "up"}));
  EXPECT_EQ(visitor.names["/w/b"], (std::vector<std::string>{"x.htm"}));

  RecordingVisitor fromRoot;
  WalkFolders(fs, "/", '/', fromRoot);  // no doubled separator after a root
  EXPECT_EQ(fromRoot.visited,
            (std::vector<std::string>{"/", "/w", "/w/a", "/w/a/deep", "/w/b", "/w/c"}));
}

TEST(FolderWalkTest, AFolderThatCannotBeListedIsReportedAndTheWalkGoesOn) {
  MemoryFileSystem memory;
  ASSERT_TRUE(memory.AddFolder("/w/a/below"));
  ASSERT_TRUE(memory.AddFolder("/w/b"));
  FaultInjectingFileSystem fs(memory);
  fs.FailPath(Operation::ListFolder, "/w/a");
  RecordingVisitor visitor;
  WalkFolders(fs, "/w", '/', visitor);
  EXPECT_EQ(visitor.visited, (std::vector<std::string>{"/w", "/w/a", "/w/b"}));
  EXPECT_EQ(visitor.names["/w/a"], (std::vector<std::string>{"(unlisted)"}));

  RecordingVisitor missing;
  WalkFolders(fs, "/nowhere", '/', missing);
  EXPECT_EQ(missing.visited, (std::vector<std::string>{"/nowhere"}));
  EXPECT_EQ(missing.names["/nowhere"], (std::vector<std::string>{"(unlisted)"}));
}

TEST(FolderWalkTest, TheVisitorEndsTheWalk) {
  MemoryFileSystem fs;
  ASSERT_TRUE(fs.AddFolder("/w/a/inner"));
  ASSERT_TRUE(fs.AddFolder("/w/b"));
  RecordingVisitor visitor;
  visitor.stopAt = "/w/a";
  WalkFolders(fs, "/w", '/', visitor);
  EXPECT_EQ(visitor.visited, (std::vector<std::string>{"/w", "/w/a"}));
}

// A comb: every level of a deep chain has a second subfolder, so the walk must come back
// to every level after the deepest one, far past the folders it may hold open.
TEST(FolderWalkTest, ADeepCombIsWalkedWholeWithFewFoldersOpen) {
  TempTree tree;
  constexpr int kDepth = 1500;  // about 9,000 bytes of path: past the system's limit
  ASSERT_TRUE(tree.MakeFolder("c"));
  std::string deepest = "c";
  int fd = open(tree.Path("c").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  for (int i = 0; i <= kDepth; ++i) {
    ASSERT_EQ(mkdirat(fd, "side", 0700), 0);
    if (i < kDepth) {
      ASSERT_EQ(mkdirat(fd, "level", 0700), 0);
      const int next = openat(fd, "level", O_PATH | O_DIRECTORY | O_CLOEXEC);
      close(fd);
      fd = next;
      deepest += "/level";
    }
  }
  close(fd);
  RecordingVisitor visitor;
  const std::size_t before = OpenDescriptors();
  WalkFolders(RealFileSystem(), tree.Path("c"), '/', visitor);
  EXPECT_EQ(visitor.visited.size(), 2u * (kDepth + 1));
  EXPECT_EQ(visitor.visited.back(), tree.Path("c/side"));
  EXPECT_EQ(visitor.names[tree.Path(deepest)], (std::vector<std::string>{"side"}));
  for (const auto& [path, seen] : visitor.names) {
    EXPECT_NE(seen, (std::vector<std::string>{"(unlisted)"})) << path.size();
  }
  // The folders held, the listing being read and the counting's own.
  EXPECT_LE(visitor.mostDescriptors, before + kMaxOpenFolders + 3);
  EXPECT_EQ(OpenDescriptors(), before);
}

// A folder moved while the walk is below it: climbing by ".." would land elsewhere, so
// the walk finds its folder by its path again, or, where that is gone too, reports the
// subfolders it can no longer reach.
TEST(FolderWalkTest, AFolderMovedDuringTheWalkIsFoundByItsPathOrReported) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> moves;
    bool sideListed;
  };
  const Case cases[] = {
      {"the chain below the folder moved up", {{"r/c/a", "r/moved"}}, true},
      {"the chain moved up and the folder away", {{"r/c/a", "r/moved"}, {"r/c", "r/gone"}}, false},
  };
  for (const Case& c : cases) {
    TempTree tree;
    std::string deepest = "r/c/a";
    for (std::size_t i = 0; i < kMaxOpenFolders + 4; ++i) {
      deepest += "/d";
    }
    ASSERT_TRUE(tree.MakeFolder(deepest));
    ASSERT_TRUE(tree.MakeFolder("r/c/b"));
    RecordingVisitor visitor;
    visitor.onVisit = [&](const std::string& path) {
      if (path == tree.Path(deepest)) {
        for (const auto& [from, to] : c.moves) {
          std::rename(tree.Path(from).c_str(), tree.Path(to).c_str());
        }
      }
    };
    WalkFolders(RealFileSystem(), tree.Path("r"), '/', visitor);
    ASSERT_EQ(visitor.visited.back(), tree.Path("r/c/b")) << c.what;
    EXPECT_EQ(visitor.names[tree.Path("r/c/b")] != std::vector<std::string>{"(unlisted)"},
              c.sideListed)
        << c.what;
  }
}

// A folder that may be read but not searched lists its names, as a listing by path does.
TEST(FolderWalkTest, AFolderThatCannotBeSearchedIsStillListed) {
  if (geteuid() == 0) {
    GTEST_SKIP() << "permissions do not bind root";
  }
  TempTree tree;
  ASSERT_TRUE(tree.Write("r/readonly/a.htm", "a"));
  ASSERT_EQ(chmod(tree.Path("r/readonly").c_str(), 0444), 0);
  RecordingVisitor visitor;
  WalkFolders(RealFileSystem(), tree.Path("r"), '/', visitor);
  chmod(tree.Path("r/readonly").c_str(), 0755);
  EXPECT_EQ(visitor.names[tree.Path("r/readonly")], (std::vector<std::string>{"a.htm"}));
}

// Even a link named as a subfolder is not entered (a folder may turn into one between
// its listing and its walk).
TEST(FolderWalkTest, TheRootIsWalkedThroughALinkButLinksBelowItAreNotEntered) {
  TempTree tree;
  ASSERT_TRUE(tree.Write("site/sub/a.htm", "a"));
  ASSERT_TRUE(tree.Link("site/sub/up", ".."));
  ASSERT_TRUE(tree.Link("alias", "site"));
  RecordingVisitor visitor;
  visitor.enterLinks = true;
  WalkFolders(RealFileSystem(), tree.Path("alias"), '/', visitor);
  EXPECT_EQ(visitor.visited, (std::vector<std::string>{tree.Path("alias"), tree.Path("alias/sub"),
                                                       tree.Path("alias/sub/up")}));
  EXPECT_EQ(visitor.names[tree.Path("alias/sub/up")], (std::vector<std::string>{"(unlisted)"}));
}

}  // namespace
}  // namespace shared::fs
