// The real file system as every system has it: statuses, never replacing, names in any
// script, paths past the system's limit on one short path. The POSIX-only parts (links,
// permission bits, pipes, resource limits) are in real_file_system_test.cpp.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "shared/fs/file_system.h"
#include "shared/fs/temp_tree.h"

namespace shared::fs {
namespace {

class RealFileSystemAnyTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(tree.Root().empty()); }

  std::vector<std::string> Names(const std::string& relative) {
    std::vector<std::string> names;
    for (const FolderEntry& entry :
         fs.ListFolder(tree.Path(relative)).value_or(std::vector<FolderEntry>{})) {
      names.push_back(entry.name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TempTree tree;
  FileSystem& fs = RealFileSystem();
};

// A read in pieces gives the statuses of ReadFile and, put together, the same bytes, also
// for a file of many pieces.
TEST_F(RealFileSystemAnyTest, ReadFileInPiecesGivesTheBytesOfReadFile) {
  std::string large;
  for (int i = 0; large.size() < 1500000; ++i) {
    large += std::to_string(i) + ' ';
  }
  ASSERT_TRUE(tree.Write("large", large));
  ASSERT_TRUE(tree.Write("empty", ""));
  ASSERT_TRUE(tree.MakeFolder("folder"));
  const struct {
    const char* name;
    std::uint64_t maxSize;
    ReadStatus status;
  } cases[] = {
      {"large", large.size(), ReadStatus::Ok},
      {"large", large.size() - 1, ReadStatus::TooLarge},
      {"empty", 0, ReadStatus::Ok},
      {"missing", 99, ReadStatus::NotFound},
      {"missing/below", 99, ReadStatus::NotFound},
      {"folder", 99, ReadStatus::NotAFile},
  };
  for (const auto& c : cases) {
    std::string whole;
    std::string pieces;
    int count = 0;
    EXPECT_EQ(fs.ReadFile(tree.Path(c.name), whole, c.maxSize), c.status) << c.name;
    EXPECT_EQ(fs.ReadFileInPieces(tree.Path(c.name), c.maxSize,
                                  [&](std::string_view piece) {
                                    pieces += piece;
                                    ++count;
                                  }),
              c.status)
        << c.name;
    if (c.status == ReadStatus::Ok) {
      EXPECT_TRUE(pieces == whole) << c.name;
      // The machine's file system holds a piece at a time, never the whole file.
      EXPECT_EQ(count > 1, whole.size() > 300000) << c.name << ": " << count << " pieces";
    }
  }
}

TEST_F(RealFileSystemAnyTest, ReadFileStatuses) {
  ASSERT_TRUE(tree.Write("ten", "0123456789"));
  ASSERT_TRUE(tree.Write("empty", ""));
  const std::string big(100000, 'b');
  ASSERT_TRUE(tree.Write("big", big));
  ASSERT_TRUE(tree.MakeFolder("folder"));
  const struct {
    const char* name;
    std::uint64_t maxSize;
    ReadStatus status;
    std::string bytes;
  } cases[] = {
      {"ten", 10, ReadStatus::Ok, "0123456789"},
      {"ten", 9, ReadStatus::TooLarge, ""},
      {"empty", 0, ReadStatus::Ok, ""},
      {"big", 100000, ReadStatus::Ok, big},
      {"big", 99999, ReadStatus::TooLarge, ""},
      {"missing", 99, ReadStatus::NotFound, ""},
      {"missing/below", 99, ReadStatus::NotFound, ""},
      {"folder", 99, ReadStatus::NotAFile, ""},
  };
  for (const auto& c : cases) {
    std::string bytes = "left over";
    EXPECT_EQ(fs.ReadFile(tree.Path(c.name), bytes, c.maxSize), c.status) << c.name;
    EXPECT_EQ(bytes, c.bytes) << c.name;
    FileInfo info;
    bytes = "left over";
    EXPECT_EQ(fs.ReadFileAndInfo(tree.Path(c.name), bytes, c.maxSize, info), c.status) << c.name;
    if (c.status == ReadStatus::Ok) {
      EXPECT_EQ(info.kind, EntryKind::File);
      EXPECT_EQ(info.size, c.bytes.size()) << c.name;
      EXPECT_EQ(fs.Examine(tree.Path(c.name))->size, c.bytes.size()) << c.name;
    }
  }
  EXPECT_EQ(fs.Examine(tree.Path("folder"))->kind, EntryKind::Folder);
  EXPECT_FALSE(fs.Examine(tree.Path("missing")));
  EXPECT_FALSE(fs.ListFolder(tree.Path("ten")));
  EXPECT_FALSE(fs.ListFolder(tree.Path("missing")));
  EXPECT_EQ(fs.ListFolder(tree.Path("folder")).value_or(std::vector<FolderEntry>{{}}).size(), 0u);
}

TEST_F(RealFileSystemAnyTest, WriteNewFileNeverReplacesAndRenameDoes) {
  EXPECT_TRUE(fs.WriteNewFile(tree.Path("page.htm"), "fresh", 0644));
  EXPECT_FALSE(fs.WriteNewFile(tree.Path("page.htm"), "other", 0644));
  EXPECT_EQ(tree.Read("page.htm"), "fresh");
  EXPECT_FALSE(fs.WriteNewFile(tree.Path("missing/new.htm"), "x", 0644));
  EXPECT_FALSE(tree.Exists("missing"));

  ASSERT_TRUE(tree.Write("page.htm.bak", "original"));
  EXPECT_TRUE(fs.Rename(tree.Path("page.htm.bak"), tree.Path("page.htm")));
  EXPECT_EQ(tree.Read("page.htm"), "original");
  EXPECT_FALSE(fs.Rename(tree.Path("page.htm.bak"), tree.Path("page.htm")));

  ASSERT_TRUE(tree.MakeFolder("folder"));
  EXPECT_FALSE(fs.Delete(tree.Path("folder")));
  EXPECT_TRUE(tree.Exists("folder"));
  EXPECT_TRUE(fs.Delete(tree.Path("page.htm")));
  EXPECT_FALSE(fs.Delete(tree.Path("page.htm")));
  EXPECT_EQ(Names(""), std::vector<std::string>{"folder"});
}

// UTF-8 names reach the disk as the system keeps them and come back byte for byte.
TEST_F(RealFileSystemAnyTest, NamesInAnyScriptRoundTrip) {
  const std::vector<std::string> names = {
      "caf\xC3\xA9.htm",               // café
      "\xE6\x97\xA5\xE6\x9C\xAC.htm",  // 日本
      "\xF0\x9F\x98\x80.gif",          // an emoji: a surrogate pair in UTF-16
      "\xD0\xBF\xD1\x80\xD0\xB8.css",  // при
  };
  for (const std::string& name : names) {
    ASSERT_TRUE(fs.WriteNewFile(tree.Path(name), name, 0644)) << name;
  }
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(Names(""), sorted);
  for (const std::string& name : names) {
    EXPECT_EQ(tree.Read(name), name) << name;
  }
}

#ifdef _WIN32
// A page in Windows-1252 names "caf\xE9.htm": the lookup finds the file the system
// calls café.htm, as the original Windows programs did through the ANSI code page.
TEST_F(RealFileSystemAnyTest, NamesThatAreNotUtf8AreReadAsWindows1252) {
  ASSERT_TRUE(tree.Write("caf\xC3\xA9.htm", "page"));
  std::string bytes;
  EXPECT_EQ(fs.ReadFile(tree.Path("caf\xE9.htm"), bytes, 99), ReadStatus::Ok);
  EXPECT_EQ(bytes, "page");
}
#endif

// 60 levels of 10-letter names: past MAX_PATH (260) on Windows, where only the
// system's literal path form reaches that deep.
TEST_F(RealFileSystemAnyTest, EveryOperationWorksInADeepTree) {
  auto deep = tree.MakeChain("", 60, "abcdefghij");
  ASSERT_TRUE(deep);
  const std::string folder = tree.Path(*deep);
  ASSERT_GT(folder.size(), 660u);
  const std::string page = tree.Path(*deep + "/page.htm");
  EXPECT_TRUE(fs.WriteNewFile(page + ".bak", "old", 0644));
  EXPECT_TRUE(fs.WriteNewFile(page, "new", 0644));
  EXPECT_EQ(Names(*deep), (std::vector<std::string>{"page.htm", "page.htm.bak"}));
  EXPECT_EQ(fs.Examine(page)->size, 3u);
  EXPECT_TRUE(fs.Rename(page + ".bak", page));
  std::string bytes;
  EXPECT_EQ(fs.ReadFile(page, bytes, 100), ReadStatus::Ok);
  EXPECT_EQ(bytes, "old");
  auto temporary = fs.WriteTemporaryFile(page, "tmp", 0644);
  ASSERT_TRUE(temporary);
  EXPECT_EQ(temporary->substr(0, folder.size() + 1), folder + page[folder.size()]);
  EXPECT_TRUE(fs.Delete(*temporary));
  EXPECT_TRUE(fs.Delete(page));
  EXPECT_TRUE(Names(*deep).empty());
}

// A file reached through a symbolic link is locked under its own name, so that the new
// text put there replaces the file the link leads to and the link stays. (Under Wine the
// link is one of the Unix side, which the program sees as the file it leads to.)
TEST_F(RealFileSystemAnyTest, AFileIsLockedUnderItsOwnNameNotTheLinks) {
  ASSERT_TRUE(tree.Write("real.htm", "old"));
  if (!tree.Link("link.htm", "real.htm") || tree.Read("link.htm") != "old") {
    GTEST_SKIP() << "no symbolic links to files here";
  }
  const FileIdentity real = fs.Examine(tree.Path("real.htm"))->identity;
  std::unique_ptr<LockedFile> locked;
  ASSERT_EQ(fs.LockForReplacement(tree.Path("link.htm"), locked), FileError::None);
  EXPECT_NE(locked->Name(), tree.Path("link.htm"));
  EXPECT_EQ(fs.Examine(locked->Name())->identity, real);
  EXPECT_EQ(locked->Identity(), real);
  std::string temporary;
  ASSERT_EQ(fs.WriteReplacement(*locked, locked->Name(), "new", temporary), FileError::None);
  EXPECT_EQ(fs.RenameOver(temporary, locked->Name()), FileError::None);
  locked.reset();
  EXPECT_EQ(tree.Read("real.htm"), "new");
  EXPECT_EQ(tree.Read("link.htm"), "new");
  // Still a link: a file put in its place would be a file of its own.
  EXPECT_EQ(fs.Examine(tree.Path("link.htm"))->identity,
            fs.Examine(tree.Path("real.htm"))->identity);
  EXPECT_EQ(Names(""), (std::vector<std::string>{"link.htm", "real.htm"}));

  // A plain name is its own, whatever the case of its letters where the system ignores it.
  ASSERT_EQ(fs.LockForReplacement(tree.Path("real.htm"), locked), FileError::None);
  EXPECT_EQ(locked->Name(), tree.Path("real.htm"));
  EXPECT_EQ(locked->Identity(), fs.Examine(tree.Path("real.htm"))->identity);
#ifdef _WIN32
  locked.reset();
  ASSERT_EQ(fs.LockForReplacement(tree.Path("REAL.htm"), locked), FileError::None);
  EXPECT_EQ(locked->Name(), tree.Path("REAL.htm"));
#endif
}

// Deleting a name that is a link never deletes the file it leads to. (Wine's DeleteFileW
// of a Unix link removes the file it leads to, so there the link is left instead.)
TEST_F(RealFileSystemAnyTest, DeletingALinkLeavesTheFileItLeadsTo) {
  ASSERT_TRUE(tree.Write("page.htm", "text"));
  if (!tree.Link("page.htm.bak", "page.htm") || tree.Read("page.htm.bak") != "text") {
    GTEST_SKIP() << "no symbolic links to files here";
  }
  const bool deleted = fs.Delete(tree.Path("page.htm.bak"));
  EXPECT_EQ(tree.Read("page.htm"), "text");
  EXPECT_EQ(tree.Exists("page.htm.bak"), !deleted);
#ifdef _WIN32
  // A rename of a link over the file it leads to would leave a link to itself: the names
  // are one file already, so the link is removed where it can be, and nothing else.
  if (!deleted) {
    fs.Rename(tree.Path("page.htm.bak"), tree.Path("page.htm"));
    EXPECT_EQ(tree.Read("page.htm"), "text");
  }
#endif
}

// A listing tells links apart from what they lead to: a link to a file counts as a file,
// a link to a folder is no folder to enter.
TEST_F(RealFileSystemAnyTest, AListingTellsLinksToFoldersFromFolders) {
  ASSERT_TRUE(tree.Write("folder/page.htm", "<p>"));
  if (!tree.Link("page-link.htm", "folder/page.htm") || !tree.Link("folder-link", "folder")) {
    GTEST_SKIP() << "no symbolic links here";
  }
  std::vector<std::pair<std::string, EntryKind>> kinds;
  for (const FolderEntry& entry : fs.ListFolder(tree.Root()).value_or(std::vector<FolderEntry>{})) {
    kinds.emplace_back(entry.name, entry.kind);
  }
  std::sort(kinds.begin(), kinds.end());
  EXPECT_EQ(kinds,
            (std::vector<std::pair<std::string, EntryKind>>{{"folder", EntryKind::Folder},
                                                            {"folder-link", EntryKind::FolderLink},
                                                            {"page-link.htm", EntryKind::File}}));
  EXPECT_EQ(fs.Examine(tree.Path("folder-link"))->kind, EntryKind::Folder);
  EXPECT_EQ(fs.Examine(tree.Path("folder-link"))->identity,
            fs.Examine(tree.Path("folder"))->identity);
}

// A read-only file is not replaced: Windows refuses to open one for writing, and a POSIX
// process without write permission on the file is held to the same.
TEST_F(RealFileSystemAnyTest, AReadOnlyFileIsNotLockedForReplacement) {
#ifndef _WIN32
  if (geteuid() == 0) {
    GTEST_SKIP() << "root may write any file (hrefwise_cli_test checks this as another user)";
  }
#endif
  ASSERT_TRUE(fs.WriteNewFile(tree.Path("ro.htm"), "<p>", 0444));
  std::unique_ptr<LockedFile> locked;
  EXPECT_EQ(fs.LockForReplacement(tree.Path("ro.htm"), locked), FileError::NotWritable);
  EXPECT_FALSE(locked);
}

// A backup made as a second name of its file and left so (a run that ended between making
// it and its rename), renamed back by a restore: only the target stays, on every system,
// whether its rename moved the name or kept both.
TEST_F(RealFileSystemAnyTest, ARenameBetweenTwoNamesOfOneFileLeavesOnlyTheTarget) {
  ASSERT_TRUE(tree.Write("page.htm", "same"));
  std::unique_ptr<LockedFile> locked;
  ASSERT_EQ(fs.LockForReplacement(tree.Path("page.htm"), locked), FileError::None);
  const FileError linked = fs.LinkNew(*locked, tree.Path("page.htm"), tree.Path("page.htm.bak"));
  locked.reset();
  if (linked == FileError::NoHardLinks) {
    GTEST_SKIP() << "this file system makes no second names";
  }
  ASSERT_EQ(linked, FileError::None);
  EXPECT_TRUE(fs.Rename(tree.Path("page.htm.bak"), tree.Path("page.htm")));
  EXPECT_EQ(Names(""), std::vector<std::string>{"page.htm"});
  EXPECT_EQ(tree.Read("page.htm"), "same");
}

}  // namespace
}  // namespace shared::fs
