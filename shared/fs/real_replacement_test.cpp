// The steps of a replacement on the machine's file system, and the temporary names.
#include <cerrno>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>

#include "shared/fs/file_system.h"
#include "shared/fs/process.h"
#include "shared/fs/temp_tree.h"
#include "shared/fs/temporary_files.h"

namespace shared::fs {
namespace {

// Runs the lock, the temporary copy or link, and the renames against real files, so the kernel's
// own answers decide the outcome. A test writes files into `tree`, acts on them by full path
// through `fs`, then judges by error value, content or inode. Lock() hands over a file that stays
// locked until its pointer is reset or leaves scope. Where a file system lacks user attributes, a
// link limit or name exchange, the check concerned is left out or the test skipped.
class RealReplacementTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test goes on with an empty
  // root.
  void SetUp() override { ASSERT_FALSE(tree.Root().empty()); }
  struct stat Stat(const std::string& relative) const {
    struct stat st {};
    EXPECT_EQ(lstat(tree.Path(relative).c_str(), &st), 0) << relative;
    return st;
  }
  // A failed lock leaves the pointer null and the test running, since a function that returns a
  // value cannot use ASSERT: callers check the result before they dereference it.
  std::unique_ptr<LockedFile> Lock(const std::string& relative) {
    std::unique_ptr<LockedFile> locked;
    EXPECT_EQ(fs.LockForReplacement(tree.Path(relative), locked), FileError::None);
    return locked;
  }
  TempTree tree;
  FileSystem& fs = RealFileSystem();
};

TEST_F(RealReplacementTest, ALockIsExclusiveAndReadsThroughItsOwnHandle) {
  ASSERT_TRUE(tree.Write("page.htm", "scanned bytes"));
  ASSERT_TRUE(tree.MakeFolder("folder.htm"));
  std::unique_ptr<LockedFile> locked = Lock("page.htm");
  ASSERT_TRUE(locked);
  std::unique_ptr<LockedFile> second;
  // flock belongs to the open file description, not to the process, so a second open in this same
  // process is refused as another program's would be.
  EXPECT_EQ(fs.LockForReplacement(tree.Path("page.htm"), second), FileError::InUse);
  EXPECT_FALSE(second);
  std::string bytes;
  // The handle reads the locked file even when its name is taken by another meanwhile.
  ASSERT_TRUE(fs.Rename(tree.Path("page.htm"), tree.Path("moved.htm")));
  ASSERT_TRUE(tree.Write("page.htm", "other bytes"));
  EXPECT_EQ(locked->Read(bytes, 100), ReadStatus::Ok);
  EXPECT_EQ(bytes, "scanned bytes");
  // A second reading has to seek back to the start first; the 13 bytes then exceed the limit of 5.
  EXPECT_EQ(locked->Read(bytes, 5), ReadStatus::TooLarge);
  locked.reset();
  // The lock went with the descriptor, so the file can be locked again under its new name.
  EXPECT_TRUE(Lock("moved.htm"));
  EXPECT_EQ(fs.LockForReplacement(tree.Path("gone.htm"), second), FileError::NotFound);
  // A folder opens for reading without error; the check for a regular file is what turns it away.
  EXPECT_EQ(fs.LockForReplacement(tree.Path("folder.htm"), second), FileError::NotAFile);
}

TEST_F(RealReplacementTest, TheReplacementTakesTheOriginalsOwnerBitsAndAttributes) {
  ASSERT_TRUE(tree.Write("page.htm", "original", 0751));
  const bool attributes =
      setxattr(tree.Path("page.htm").c_str(), "user.origin", "saved", 5, 0) == 0;
  if (geteuid() == 0) {
    // Only root can give files away. The original is then not the process's own, so the new file
    // starts with 0751 & 0700 = 0700 and gets 0751 after the change of owner. This must come
    // before Lock(), because the owner is taken from the status recorded when the file was locked.
    ASSERT_EQ(chown(tree.Path("page.htm").c_str(), 4321, 8765), 0);
  }
  const struct stat original = Stat("page.htm");
  std::unique_ptr<LockedFile> locked = Lock("page.htm");
  ASSERT_TRUE(locked);
  std::string name;
  ASSERT_EQ(fs.WriteReplacement(*locked, tree.Path("page.htm"), "new text", name),
            FileError::None);
  // The temporary file has to share the original's folder, since a rename cannot cross file
  // systems.
  EXPECT_EQ(FolderOf(name), tree.Root() + "/");
  EXPECT_EQ(TemporaryFileProcess(name.substr(name.rfind('/') + 1)), CurrentProcessId());
  struct stat made {};
  ASSERT_EQ(stat(name.c_str(), &made), 0);
  EXPECT_EQ(made.st_mode & 07777, 0751u);
  EXPECT_EQ(made.st_uid, original.st_uid);
  EXPECT_EQ(made.st_gid, original.st_gid);
  if (attributes) {
    // The attribute is stored as 5 bytes without a terminator; the zeroed buffer supplies the one
    // EXPECT_STREQ needs.
    char value[16] = {};
    EXPECT_EQ(getxattr(name.c_str(), "user.origin", value, sizeof value), 5);
    EXPECT_STREQ(value, "saved");
  }
  std::string bytes;
  EXPECT_EQ(fs.ReadFile(name, bytes, 100), ReadStatus::Ok);
  EXPECT_EQ(bytes, "new text");
  // A folder that is not there refuses the temporary file; nothing is written.
  EXPECT_EQ(fs.WriteReplacement(*locked, tree.Path("missing/page.htm"), "x", name),
            FileError::NotFound);
}

TEST_F(RealReplacementTest, TheSecondNameIsTheLockedFileItself) {
  ASSERT_TRUE(tree.Write("page.htm", "original"));
  std::unique_ptr<LockedFile> locked = Lock("page.htm");
  ASSERT_TRUE(locked);
  std::string name;
  ASSERT_EQ(fs.LinkTemporary(*locked, tree.Path("page.htm"), "original", name), FileError::None);
  const std::string relative = name.substr(tree.Root().size() + 1);
  EXPECT_EQ(Stat(relative).st_ino, Stat("page.htm").st_ino);
  // Exactly two names: the original and the temporary one.
  EXPECT_EQ(Stat("page.htm").st_nlink, 2u);
}

// ext4 refuses a file its 65,001st name (EMLINK): the second name is then a copy, with the
// original's bits and owner, and a new link of the backup name is refused as NoHardLinks.
TEST_F(RealReplacementTest, WhereHardLinksAreRefusedTheSecondNameIsACopy) {
  ASSERT_TRUE(tree.Write("page.htm", "original", 0640));
  ASSERT_TRUE(tree.MakeFolder("names"));
  const std::string page = tree.Path("page.htm");
  bool refused = false;
  // EMLINK ends the loop with `refused` set; another error breaks out with it unset and leads to
  // the skip, as does making all 70000 links.
  for (int n = 0; n < 70000 && !refused; ++n) {
    const std::string name = tree.Path("names/" + std::to_string(n));
    if (link(page.c_str(), name.c_str()) != 0) {
      refused = errno == EMLINK;
      if (!refused) {
        break;
      }
    }
  }
  if (!refused) {
    GTEST_SKIP() << "this file system sets no limit on the names of a file";
  }
  std::unique_ptr<LockedFile> locked = Lock("page.htm");
  ASSERT_TRUE(locked);
  EXPECT_EQ(fs.LinkNew(*locked, page, tree.Path("page.htm.bak")), FileError::NoHardLinks);
  std::string name;
  // LinkTemporary meets the same refusal as LinkNew but falls back to WriteReplacement, which
  // writes the bytes passed here rather than reading the file.
  ASSERT_EQ(fs.LinkTemporary(*locked, page, "original", name), FileError::None);
  const std::string relative = name.substr(tree.Root().size() + 1);
  EXPECT_NE(Stat(relative).st_ino, Stat("page.htm").st_ino);
  EXPECT_EQ(Stat(relative).st_mode & 07777, 0640u);
  EXPECT_EQ(Stat(relative).st_uid, Stat("page.htm").st_uid);
  EXPECT_EQ(tree.Read(relative), "original");
}

TEST_F(RealReplacementTest, RenamesTellWhyTheyFailed) {
  ASSERT_TRUE(tree.Write("a.htm", "a"));
  ASSERT_TRUE(tree.Write("folder/inside", "x"));
  ASSERT_TRUE(tree.MakeFolder("empty"));
  // One byte over the 255 that Linux file systems commonly allow for a name.
  EXPECT_EQ(fs.RenameOver(tree.Path("a.htm"), tree.Path(std::string(256, 'n'))),
            FileError::NameTooLong);
  EXPECT_EQ(fs.RenameOver(tree.Path("a.htm"), tree.Path("folder")), FileError::IsAFolder);
  // Being empty makes no difference: rename lets only a folder replace an empty folder.
  EXPECT_EQ(fs.RenameOver(tree.Path("a.htm"), tree.Path("empty")), FileError::IsAFolder);
  EXPECT_EQ(fs.RenameOver(tree.Path("gone.htm"), tree.Path("b.htm")), FileError::NotFound);
  EXPECT_EQ(fs.RenameOver(tree.Path("a.htm"), tree.Path("b.htm")), FileError::None);
  EXPECT_EQ(tree.Read("b.htm"), "a");
}

TEST_F(RealReplacementTest, ARenameBetweenTwoNamesOfOneFileLeavesOnlyTheTarget) {
  // POSIX leaves both names and reports success; a backup that is a hard link of its file
  // (a run killed between its two renames), renamed back by a restore, must not stay.
  ASSERT_TRUE(tree.Write("page.htm", "same"));
  ASSERT_EQ(link(tree.Path("page.htm").c_str(), tree.Path("page.htm.bak").c_str()), 0);
  // Rename, not RenameOver: the latter is a plain renameat, which would leave both names here.
  EXPECT_TRUE(fs.Rename(tree.Path("page.htm.bak"), tree.Path("page.htm")));
  EXPECT_FALSE(tree.Exists("page.htm.bak"));
  EXPECT_EQ(tree.Read("page.htm"), "same");
}

TEST_F(RealReplacementTest, ExchangingNamesSwapsTheFilesInOneStep) {
  ASSERT_TRUE(tree.Write("page.htm", "original"));
  ASSERT_TRUE(tree.Write(".hrefwise-1-1.tmp", "new text"));
  const FileError error = fs.ExchangeNames(tree.Path(".hrefwise-1-1.tmp"), tree.Path("page.htm"));
  if (error == FileError::Unsupported) {
    GTEST_SKIP() << "this file system exchanges no names";
  }
  EXPECT_EQ(error, FileError::None);
  EXPECT_EQ(tree.Read("page.htm"), "new text");
  EXPECT_EQ(tree.Read(".hrefwise-1-1.tmp"), "original");
  // An exchange needs both names to exist, unlike a rename, which can create its target.
  EXPECT_EQ(fs.ExchangeNames(tree.Path("gone.htm"), tree.Path("page.htm")), FileError::NotFound);
}

TEST_F(RealReplacementTest, ANewLinkTakesOnlyAFreeName) {
  ASSERT_TRUE(tree.Write("page.htm", "original"));
  ASSERT_TRUE(tree.Write("taken.bak", "older"));
  std::unique_ptr<LockedFile> locked = Lock("page.htm");
  ASSERT_TRUE(locked);
  EXPECT_EQ(fs.LinkNew(*locked, tree.Path("page.htm"), tree.Path("page.htm.bak")),
            FileError::None);
  EXPECT_EQ(Stat("page.htm.bak").st_ino, Stat("page.htm").st_ino);
  EXPECT_EQ(locked->Identity(),
            (FileIdentity{static_cast<std::uint64_t>(Stat("page.htm").st_dev),
                          static_cast<std::uint64_t>(Stat("page.htm").st_ino)}));
  // linkat does not replace an existing name, so the older backup keeps its content.
  EXPECT_EQ(fs.LinkNew(*locked, tree.Path("page.htm"), tree.Path("taken.bak")), FileError::Exists);
  EXPECT_EQ(tree.Read("taken.bak"), "older");
  EXPECT_EQ(fs.LinkNew(*locked, tree.Path("page.htm"), tree.Path(std::string(256, 'n'))),
            FileError::NameTooLong);
}

}  // namespace
}  // namespace shared::fs
