/*
 * Runs the machine's own file system, reached through RealFileSystem(), against real files, links,
 * pipes and limits. The fixture gives its tests a fresh temporary tree and a reference to the file
 * system: a test lays out its files through the tree, acts through fs, and checks the outcome
 * through the tree or a further fs call. Some tests change state of the whole process (the umask,
 * resource limits, a signal's handling), and put it back right after the call under test, since
 * later tests run in the same process.
 */
#include <algorithm>
#include <csignal>
#include <map>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "shared/fs/file_system.h"
#include "shared/fs/temp_tree.h"

namespace shared::fs {
namespace {

// Root passes the permission checks, so a file or folder of mode 0 still opens for it. The steps
// that expect such an open to fail run only when this is false.
bool RunningAsRoot() {
  return geteuid() == 0;
}

class RealFileSystemTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test goes on with a tree that
  // was not made.
  void SetUp() override { ASSERT_FALSE(tree.Root().empty()); }
  TempTree tree;
  FileSystem& fs = RealFileSystem();
};

TEST_F(RealFileSystemTest, ListFolderTellsEachKindAndNeverEntersLinks) {
  ASSERT_TRUE(tree.Write("top/page.htm", "x"));
  ASSERT_TRUE(tree.MakeFolder("top/sub"));
  ASSERT_TRUE(tree.MakeFolder("outside"));
  ASSERT_TRUE(tree.Link("top/to-file", "page.htm"));
  // The target is resolved from the folder that holds the link: from top, "../outside" is the
  // outside folder made above.
  ASSERT_TRUE(tree.Link("top/to-folder", "../outside"));
  ASSERT_TRUE(tree.Link("top/dangling", "nothing-here"));
  ASSERT_EQ(mkfifo(tree.Path("top/pipe").c_str(), 0600), 0);

  auto entries = fs.ListFolder(tree.Path("top"));
  ASSERT_TRUE(entries);
  // A directory gives its entries in no promised order. Sorting by name lets them be compared by
  // index with the table below, which must itself stay in byte order ("to-file" before
  // "to-folder").
  std::sort(entries->begin(), entries->end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  // A link to a file counts as a File, but one to a folder has a kind of its own, so a caller
  // walking the tree can tell it from a real folder. A link that leads nowhere is listed as Other,
  // not left out.
  const std::vector<std::pair<std::string, EntryKind>> expected = {
      {"dangling", EntryKind::Other}, {"page.htm", EntryKind::File},
      {"pipe", EntryKind::Other},     {"sub", EntryKind::Folder},
      {"to-file", EntryKind::File},   {"to-folder", EntryKind::FolderLink},
  };
  // Fatal, because the loop indexes entries by the length of expected and would run past the end
  // of a shorter list.
  ASSERT_EQ(entries->size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ((*entries)[i].name, expected[i].first);
    EXPECT_EQ((*entries)[i].kind, expected[i].second) << expected[i].first;
  }
}

// A file reached by two names has one identity, by listing and by Examine alike; hard
// links are the same file too.
TEST_F(RealFileSystemTest, IdentityIsTheFileReachedWhateverTheName) {
  ASSERT_TRUE(tree.Write("top/page.htm", "x"));
  // The same bytes as page.htm, so an identity drawn from the content would make the two files
  // equal and fail below.
  ASSERT_TRUE(tree.Write("top/other.htm", "x"));
  ASSERT_TRUE(tree.Link("top/to-file", "page.htm"));
  ASSERT_TRUE(tree.Link("alias", "top"));
  ASSERT_EQ(link(tree.Path("top/page.htm").c_str(), tree.Path("top/hard.htm").c_str()), 0);
  const FileIdentity page = fs.Examine(tree.Path("top/page.htm")).value().identity;
  ASSERT_TRUE(page.Known());
  // Two links are followed here: alias leads to top, and to-file inside it leads to page.htm.
  EXPECT_EQ(fs.Examine(tree.Path("alias/to-file")).value().identity, page);
  EXPECT_NE(fs.Examine(tree.Path("top/other.htm")).value().identity, page);
  std::map<std::string, FileIdentity> listed;
  const std::optional<std::vector<FolderEntry>> entries = fs.ListFolder(tree.Path("alias"));
  ASSERT_TRUE(entries);
  for (const FolderEntry& entry : *entries) {
    listed[entry.name] = entry.identity;
  }
  EXPECT_EQ(listed["page.htm"], page);
  EXPECT_EQ(listed["to-file"], page);
  EXPECT_EQ(listed["hard.htm"], page);
  EXPECT_NE(listed["other.htm"], page);
  std::string bytes;
  FileInfo info;
  ASSERT_EQ(fs.ReadFileAndInfo(tree.Path("top/to-file"), bytes, 10, info), ReadStatus::Ok);
  EXPECT_EQ(info.identity, page);
}

TEST_F(RealFileSystemTest, ListFolderFailsOnWhatCannotBeListed) {
  ASSERT_TRUE(tree.Write("file.txt", "x"));
  EXPECT_FALSE(fs.ListFolder(tree.Path("missing")));
  EXPECT_FALSE(fs.ListFolder(tree.Path("file.txt")));
  auto withSlash = fs.ListFolder(tree.Root() + "/");
  ASSERT_TRUE(withSlash);
  // Only file.txt is there: the failed listings made nothing, and the locked folder is added after
  // this count.
  EXPECT_EQ(withSlash->size(), 1u);
  if (!RunningAsRoot()) {
    ASSERT_TRUE(tree.MakeFolder("locked"));
    ASSERT_EQ(chmod(tree.Path("locked").c_str(), 0), 0);
    EXPECT_FALSE(fs.ListFolder(tree.Path("locked")));
  }
}

TEST_F(RealFileSystemTest, ExamineFollowsAFinalLink) {
  ASSERT_TRUE(tree.Write("a.htm", "12345", 0640));
  // The link's target text "a.htm" is five characters long, as the file is five bytes, so size
  // alone would not tell the link from the file. The kind and the mode do.
  ASSERT_TRUE(tree.Link("link.htm", "a.htm"));
  ASSERT_TRUE(tree.Link("dangling", "none"));
  for (const char* name : {"a.htm", "link.htm"}) {
    auto info = fs.Examine(tree.Path(name));
    ASSERT_TRUE(info) << name;
    EXPECT_EQ(info->kind, EntryKind::File);
    EXPECT_EQ(info->size, 5u);
    EXPECT_EQ(info->mode, 0640u);
  }
  EXPECT_EQ(fs.Examine(tree.Root())->kind, EntryKind::Folder);
  // Examine needs something at the end of the link, so a dangling one gives nothing here, though
  // ListFolder still lists it.
  EXPECT_FALSE(fs.Examine(tree.Path("dangling")));
  EXPECT_FALSE(fs.Examine(tree.Path("missing")));
}

TEST_F(RealFileSystemTest, ReadFileStatuses) {
  ASSERT_TRUE(tree.Write("ten", "0123456789"));
  ASSERT_TRUE(tree.Write("empty", ""));
  const std::string big(10000, 'b');  // more than the reader's probe for the end
  ASSERT_TRUE(tree.Write("big", big));
  ASSERT_TRUE(tree.MakeFolder("folder"));
  ASSERT_EQ(mkfifo(tree.Path("pipe").c_str(), 0600), 0);  // must not wait for a writer
  // The last field is what the buffer must hold after the call: the whole file on Ok, and nothing
  // on any other status.
  struct Case {
    const char* name;
    std::uint64_t maxSize;
    ReadStatus status;
    const char* bytes;
  };
  // The limit is inclusive: ten bytes pass with a limit of 10 and are TooLarge with 9, and an
  // empty file passes with 0. A path that goes on below a plain file, as "ten/below" does, counts
  // as NotFound. The table points into the string big, which must stay unchanged while the table
  // is used.
  const Case cases[] = {
      {"ten", 10, ReadStatus::Ok, "0123456789"},
      {"ten", 9, ReadStatus::TooLarge, ""},
      {"empty", 0, ReadStatus::Ok, ""},
      {"big", 10000, ReadStatus::Ok, big.c_str()},
      {"big", 9999, ReadStatus::TooLarge, ""},
      {"missing", 99, ReadStatus::NotFound, ""},
      {"ten/below", 99, ReadStatus::NotFound, ""},
      {"folder", 99, ReadStatus::NotAFile, ""},
      {"pipe", 99, ReadStatus::NotAFile, ""},
  };
  for (const Case& c : cases) {
    // Filled beforehand, so a call that fails without clearing the buffer shows up.
    std::string bytes = "left over";
    EXPECT_EQ(fs.ReadFile(tree.Path(c.name), bytes, c.maxSize), c.status) << c.name;
    EXPECT_EQ(bytes, c.bytes) << c.name;
    // The form that also tells what the file is: the same answer, from one open.
    bytes = "left over";
    FileInfo info;
    EXPECT_EQ(fs.ReadFileAndInfo(tree.Path(c.name), bytes, c.maxSize, info), c.status) << c.name;
    EXPECT_EQ(bytes, c.bytes) << c.name;
    if (c.status == ReadStatus::Ok) {
      const std::optional<FileInfo> examined = fs.Examine(tree.Path(c.name));
      ASSERT_TRUE(examined.has_value());
      EXPECT_EQ(info.kind, EntryKind::File);
      EXPECT_EQ(info.size, examined->size) << c.name;
      EXPECT_EQ(info.mode, examined->mode) << c.name;
    }
  }
  if (!RunningAsRoot()) {
    // The file is there but cannot be opened, which must be told apart from NotFound.
    ASSERT_TRUE(tree.Write("locked", "secret", 0));
    std::string bytes = "left over";
    EXPECT_EQ(fs.ReadFile(tree.Path("locked"), bytes, 99), ReadStatus::Failed);
    EXPECT_EQ(bytes, "");
  }
}

// The reader asks for one byte more than the size it sees and takes a read that stops at
// that size as the end. A file that holds more than its size tells (as the kernel's own
// files do: size 0, lines to read) must still be read to its real end.
TEST_F(RealFileSystemTest, ReadFileReadsPastTheSizeSeen) {
  const std::string path = "/proc/self/status";
  const std::optional<FileInfo> seen = fs.Examine(path);
  // Systems without this file, or where it tells another size, cannot show the case, so the test
  // is skipped there.
  if (!seen || seen->kind != EntryKind::File || seen->size != 0) {
    GTEST_SKIP() << path << " is not a file of size 0 here";
  }
  std::string bytes;
  ASSERT_EQ(fs.ReadFile(path, bytes, 1 << 20), ReadStatus::Ok);
  EXPECT_TRUE(bytes.starts_with("Name:")) << bytes.substr(0, 40);
  // The newline keeps "PPid:" and "TracerPid:" from matching, and shows that reading went on past
  // the first line.
  EXPECT_NE(bytes.find("\nPid:"), std::string::npos);
  // The size seen is 0 and passes a limit of 4, so only counting the bytes really read can refuse
  // the file.
  EXPECT_EQ(fs.ReadFile(path, bytes, 4), ReadStatus::TooLarge);
  EXPECT_EQ(bytes, "");
}

TEST_F(RealFileSystemTest, WriteNewFileAppliesTheModeExactlyAndNeverReplaces) {
  // This mask would cut 0664 down to 0600 at creation, so the mode checked below holds only if it
  // is set regardless of the mask.
  const mode_t old = umask(077);
  EXPECT_TRUE(fs.WriteNewFile(tree.Path("new.htm"), "fresh", 0664));
  umask(old);
  EXPECT_EQ(tree.Read("new.htm"), "fresh");
  EXPECT_EQ(fs.Examine(tree.Path("new.htm"))->mode, 0664u);

  EXPECT_FALSE(fs.WriteNewFile(tree.Path("new.htm"), "other", 0644));
  EXPECT_EQ(tree.Read("new.htm"), "fresh");
  EXPECT_FALSE(fs.WriteNewFile(tree.Path("missing/new.htm"), "x", 0644));
  EXPECT_FALSE(tree.Exists("missing"));
}

// A file size limit makes the kernel cut the write short and then refuse it, as a full
// disk does: the half-written file must not stay.
TEST_F(RealFileSystemTest, WriteNewFileRemovesAFileThatCouldNotBeWrittenWhole) {
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // SIGXFSZ ends the process by default. It must be ignored before the limit drops, so that the
  // write past it returns an error instead.
  auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered. The hard one stays, so the saved value can be restored without
  // privileges.
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // Of the 5000 bytes only 1000 fit. The result is kept and checked after the limit is back, so
  // that nothing else writes under it.
  const bool written = fs.WriteNewFile(tree.Path("big.htm"), std::string(5000, 'x'), 0644);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(written);
  EXPECT_FALSE(tree.Exists("big.htm"));
}

TEST_F(RealFileSystemTest, RenameReplacesAndDeleteRemovesOnlyFiles) {
  ASSERT_TRUE(tree.Write("page.htm", "repaired"));
  ASSERT_TRUE(tree.Write("page.htm.bak", "original"));
  EXPECT_TRUE(fs.Rename(tree.Path("page.htm.bak"), tree.Path("page.htm")));
  EXPECT_EQ(tree.Read("page.htm"), "original");
  EXPECT_FALSE(tree.Exists("page.htm.bak"));
  // The source is gone by now: the rename must fail and leave the file at the target as it was.
  EXPECT_FALSE(fs.Rename(tree.Path("page.htm.bak"), tree.Path("page.htm")));
  EXPECT_EQ(tree.Read("page.htm"), "original");

  ASSERT_TRUE(tree.MakeFolder("folder"));
  ASSERT_TRUE(tree.Link("link", "page.htm"));
  EXPECT_FALSE(fs.Delete(tree.Path("folder")));
  EXPECT_TRUE(tree.Exists("folder"));
  EXPECT_TRUE(fs.Delete(tree.Path("link")));  // the link goes, not what it leads to
  EXPECT_EQ(tree.Read("page.htm"), "original");
  EXPECT_TRUE(fs.Delete(tree.Path("page.htm")));
  EXPECT_FALSE(fs.Delete(tree.Path("page.htm")));
}

// 2,000 levels of 10-letter names make paths of 22,000 bytes, far past one call's limit.
TEST_F(RealFileSystemTest, EveryOperationWorksPastThePathLengthLimit) {
  auto deep = tree.MakeChain("", 2000, "abcdefghij");
  ASSERT_TRUE(deep);
  const std::string folder = tree.Path(*deep);
  ASSERT_GT(folder.size(), 20000u);
  const std::string page = folder + "/page.htm";

  EXPECT_TRUE(fs.WriteNewFile(page + ".bak", "old", 0600));
  EXPECT_TRUE(fs.WriteNewFile(page, "new", 0600));
  auto entries = fs.ListFolder(folder);
  ASSERT_TRUE(entries);
  EXPECT_EQ(entries->size(), 2u);
  // Three bytes is the length of "old" too, so it is the content read after the rename that proves
  // the replacement.
  EXPECT_EQ(fs.Examine(page)->size, 3u);
  EXPECT_TRUE(fs.Rename(page + ".bak", page));
  std::string bytes;
  EXPECT_EQ(fs.ReadFile(page, bytes, 100), ReadStatus::Ok);
  EXPECT_EQ(bytes, "old");
  EXPECT_TRUE(fs.Delete(page));
  EXPECT_TRUE(fs.ListFolder(folder)->empty());
  // A run of separators across the place where the path is cut must not restart the
  // rest of the path at the root.
  std::string doubled = folder;
  const std::size_t cut = doubled.rfind('/', 3999);
  // Fills from the last separator at or before index 3999 up to that index, and pushes the old
  // separator to 4000. With cut at 3995, five are inserted at 3995 to 3999, so 3999 and 4000 both
  // hold one, which the next line checks.
  doubled.insert(cut, 3999 - cut + 1, '/');
  ASSERT_EQ(doubled.substr(3999, 2), "//");
  EXPECT_TRUE(fs.ListFolder(doubled));
}

TEST_F(RealFileSystemTest, WriteTemporaryFileWritesBesideTheGivenFile) {
  const std::string beside = tree.Path("page.htm");
  auto first = fs.WriteTemporaryFile(beside, "one", 0640);
  auto second = fs.WriteTemporaryFile(beside, "two", 0640);
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);
  // The last separator at the same index, with the tree's root before it, means the temporary file
  // lies in the same folder as the given one, where a rename over that file stays within one
  // folder.
  EXPECT_EQ(first->rfind('/'), beside.rfind('/'));
  EXPECT_EQ(first->substr(0, first->rfind('/')), tree.Root());
  EXPECT_EQ(first->substr(first->rfind('/') + 1, 10), ".hrefwise-");
  std::string bytes;
  // Reading the second file shows that each call wrote its own bytes under its own name.
  EXPECT_EQ(fs.ReadFile(*second, bytes, 10), ReadStatus::Ok);
  EXPECT_EQ(bytes, "two");
  EXPECT_EQ(fs.Examine(*first)->mode, 0640u);
  EXPECT_FALSE(fs.WriteTemporaryFile(tree.Path("missing/page.htm"), "x", 0644));
}

// Removing a tree holds a few folders open, not one per level: it works with a limit on
// open files far below the depth.
TEST(RemoveTreeTest, RemovesATreeDeeperThanTheOpenFileLimit) {
  TempTree tree;
  ASSERT_TRUE(tree.MakeFolder("deep"));
  const std::optional<std::string> bottom = tree.MakeChain("deep", 600, "d");
  ASSERT_TRUE(bottom);
  ASSERT_TRUE(tree.Write(*bottom + "/page.htm", "p"));
  ASSERT_TRUE(tree.MakeChain("deep/d/d/d", 50, "side"));  // a second branch below a closed level
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit low = saved;
  // The limit counts descriptors the process already holds, so fewer than 64 are left for a chain
  // of 600 levels.
  low.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  const bool removed = RemoveTree(tree.Path("deep"));
  // Restored before the checks, so that they and later tests run with the usual limit whether or
  // not the removal worked.
  setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_TRUE(removed);
  EXPECT_FALSE(tree.Exists("deep"));
}

}  // namespace
}  // namespace shared::fs
