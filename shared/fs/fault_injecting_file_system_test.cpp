/*
 * Tests the fault-injecting file system over a real temporary tree. Each case plans failures,
 * makes calls through the wrapper, and then looks at the tree itself, or lists it through the real
 * file system, to see that a failed call changed nothing. Those direct looks bypass the wrapper
 * and so do not disturb its counts or its record.
 */
#include "shared/fs/fault_injecting_file_system.h"

#include <gtest/gtest.h>

#include "shared/fs/temp_tree.h"

namespace shared::fs {
namespace {

class FaultInjectingFileSystemTest : public ::testing::Test {
 protected:
  // The files are written through the tree and not through `fs`, so every test starts with its
  // counts at zero.
  void SetUp() override {
    ASSERT_TRUE(tree.Write("a.htm", "aaa"));
    ASSERT_TRUE(tree.Write("b.htm", "bbb"));
  }
  TempTree tree;
  FaultInjectingFileSystem fs{RealFileSystem()};
};

TEST_F(FaultInjectingFileSystemTest, FailsOnlyTheChosenCallOfEachOperation) {
  // Per operation: a call that must fail when it is the 2nd of its kind, and what a
  // failure must have left alone.
  fs.FailCall(Operation::ListFolder, 2);
  fs.FailCall(Operation::Examine, 2);
  fs.FailCall(Operation::ReadFile, 2);
  fs.FailCall(Operation::WriteNewFile, 2);
  fs.FailCall(Operation::Rename, 2);
  fs.FailCall(Operation::Delete, 2);
  std::string bytes;

  EXPECT_TRUE(fs.ListFolder(tree.Root()));
  EXPECT_FALSE(fs.ListFolder(tree.Root()));
  // The plan names one call number, so the third call works again.
  EXPECT_TRUE(fs.ListFolder(tree.Root()));

  EXPECT_TRUE(fs.Examine(tree.Path("a.htm")));
  EXPECT_FALSE(fs.Examine(tree.Path("a.htm")));

  EXPECT_EQ(fs.ReadFile(tree.Path("a.htm"), bytes, 10), ReadStatus::Ok);
  EXPECT_EQ(fs.ReadFile(tree.Path("a.htm"), bytes, 10), ReadStatus::Failed);
  EXPECT_EQ(bytes, "");

  EXPECT_TRUE(fs.WriteNewFile(tree.Path("c.htm"), "c", 0644));
  EXPECT_FALSE(fs.WriteNewFile(tree.Path("d.htm"), "d", 0644));
  EXPECT_FALSE(tree.Exists("d.htm"));

  EXPECT_TRUE(fs.Rename(tree.Path("c.htm"), tree.Path("e.htm")));
  // The target exists already, so its old content shows that the failed rename did not touch it.
  EXPECT_FALSE(fs.Rename(tree.Path("a.htm"), tree.Path("b.htm")));
  EXPECT_EQ(tree.Read("b.htm"), "bbb");

  EXPECT_TRUE(fs.Delete(tree.Path("e.htm")));
  EXPECT_FALSE(fs.Delete(tree.Path("a.htm")));
  EXPECT_EQ(tree.Read("a.htm"), "aaa");
}

TEST_F(FaultInjectingFileSystemTest, FailsEveryCallOnAChosenPath) {
  fs.FailPath(Operation::Delete, tree.Path("a.htm"));
  EXPECT_FALSE(fs.Delete(tree.Path("a.htm")));
  EXPECT_FALSE(fs.Delete(tree.Path("a.htm")));
  EXPECT_TRUE(fs.Delete(tree.Path("b.htm")));
  EXPECT_TRUE(tree.Exists("a.htm"));
}

TEST_F(FaultInjectingFileSystemTest, AFullDiskLeavesNothingBehind) {
  // Four bytes are the most that fit: "1234" passes, and "12345" is one too many.
  fs.FailWritesAfter(4);
  EXPECT_TRUE(fs.WriteNewFile(tree.Path("short.htm"), "1234", 0644));
  EXPECT_FALSE(fs.WriteNewFile(tree.Path("long.htm"), "12345", 0644));
  EXPECT_FALSE(tree.Exists("long.htm"));
  EXPECT_EQ(tree.Read("short.htm"), "1234");
  // The inherited method writes through WriteNewFile, so the limit applies to its eight bytes as
  // well. Nothing is left at the name it tried, so it gives up without trying another.
  EXPECT_FALSE(fs.WriteTemporaryFile(tree.Path("a.htm"), "too long", 0644));
  auto entries = RealFileSystem().ListFolder(tree.Root());
  ASSERT_TRUE(entries);
  EXPECT_EQ(entries->size(), 3u);  // a.htm, b.htm, short.htm
}

TEST_F(FaultInjectingFileSystemTest, RecordsEveryCallInOrderUntilReset) {
  fs.FailCall(Operation::Rename, 1);
  fs.Examine(tree.Path("a.htm"));
  fs.Rename(tree.Path("a.htm"), tree.Path("z.htm"));
  fs.Delete(tree.Path("b.htm"));
  const std::vector<RecordedCall>& calls = fs.Calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].operation, Operation::Examine);
  EXPECT_TRUE(calls[0].succeeded);
  EXPECT_EQ(calls[1].operation, Operation::Rename);
  EXPECT_EQ(calls[1].path, tree.Path("a.htm"));
  EXPECT_EQ(calls[1].otherPath, tree.Path("z.htm"));
  EXPECT_FALSE(calls[1].succeeded);
  EXPECT_EQ(fs.CallsOf(Operation::Delete).size(), 1u);

  fs.Reset();
  EXPECT_TRUE(fs.Calls().empty());
  // The count starts over as well, so this is again the first Rename, the very call that was
  // planned to fail before.
  EXPECT_TRUE(fs.Rename(tree.Path("a.htm"), tree.Path("z.htm")));  // planned failure gone
}

}  // namespace
}  // namespace shared::fs
