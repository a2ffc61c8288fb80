/*
 * Checks the in-memory file system through its public calls: listing order and links, identities,
 * reading with a size limit, and writing, renaming and deleting. Each test builds its own small
 * tree, so none depends on another. Within a test the order matters, since later checks rely on
 * what earlier steps left in the tree.
 */
#include "shared/fs/memory_file_system.h"

#include <gtest/gtest.h>

namespace shared::fs {
namespace {

// Reduces a listing to names and kinds, as identities vary with the nodes made before. A folder
// that cannot be listed looks empty here, so failures are tested on ListFolder itself.
std::vector<std::pair<std::string, EntryKind>> Listing(MemoryFileSystem& fs,
                                                       const std::string& folder) {
  std::vector<std::pair<std::string, EntryKind>> result;
  for (const FolderEntry& entry : fs.ListFolder(folder).value_or(std::vector<FolderEntry>{})) {
    result.emplace_back(entry.name, entry.kind);
  }
  return result;
}

TEST(MemoryFileSystemTest, ListsInTheOrderOfMakingAndTellsLinksApart) {
  MemoryFileSystem fs;
  ASSERT_TRUE(fs.AddFile("/site/z.htm", "z"));
  ASSERT_TRUE(fs.AddFolder("/site/sub"));
  ASSERT_TRUE(fs.AddFile("/site/a.htm", "a"));
  ASSERT_TRUE(fs.AddFolderLink("/site/up", "/site"));
  ASSERT_TRUE(fs.AddFolderLink("/site/dangling", "/nowhere"));
  // Neither sorted nor grouped by kind: the order is that of the calls above.
  const std::vector<std::pair<std::string, EntryKind>> expected = {
      {"z.htm", EntryKind::File},    {"sub", EntryKind::Folder},     {"a.htm", EntryKind::File},
      {"up", EntryKind::FolderLink}, {"dangling", EntryKind::Other},
  };
  EXPECT_EQ(Listing(fs, "/site"), expected);
  EXPECT_EQ(Listing(fs, "site/up/up/."), expected);  // links on the way are followed
  // The ".." removes "sub" from the text before any lookup, leaving /site/up/a.htm, which the link
  // leads to /site/a.htm.
  EXPECT_EQ(fs.Contents("/site/up/sub/../a.htm"), "a");
  EXPECT_FALSE(fs.ListFolder("/site/a.htm"));
  EXPECT_FALSE(fs.ListFolder("/missing"));
  EXPECT_FALSE(fs.ListFolder("/site/dangling"));
  // Each link can be made while its target is missing or circular; the step limit then makes both
  // lookups fail instead of hanging.
  ASSERT_TRUE(fs.AddFolderLink("/loop1", "/loop2"));
  ASSERT_TRUE(fs.AddFolderLink("/loop2", "/loop1"));
  EXPECT_FALSE(fs.ListFolder("/loop1"));
  EXPECT_FALSE(fs.Examine("/loop1"));
}

TEST(MemoryFileSystemTest, EachNodeHasAnIdentityThatLinksAndRenamesKeep) {
  MemoryFileSystem fs;
  ASSERT_TRUE(fs.AddFile("/site/a.htm", "a"));
  ASSERT_TRUE(fs.AddFile("/site/b.htm", "b"));
  ASSERT_TRUE(fs.AddFolderLink("/alias", "/site"));
  const FileIdentity a = fs.Examine("/site/a.htm").value().identity;
  ASSERT_TRUE(a.Known());
  EXPECT_EQ(fs.Examine("/alias/a.htm").value().identity, a);
  EXPECT_NE(fs.Examine("/site/b.htm").value().identity, a);
  // a.htm was made first, so it is at the front; likewise /site is the root's first entry, made as
  // a parent before /alias.
  EXPECT_EQ(fs.ListFolder("/alias").value().front().identity, a);
  EXPECT_EQ(fs.ListFolder("/").value().front().identity, fs.Examine("/site").value().identity);
  ASSERT_TRUE(fs.Rename("/site/a.htm", "/site/c.htm"));
  EXPECT_EQ(fs.Examine("/site/c.htm").value().identity, a);
}

TEST(MemoryFileSystemTest, ReadsAndExaminesAsTheInterfaceSays) {
  MemoryFileSystem fs;
  ASSERT_TRUE(fs.AddFile("/ten", "0123456789", 0600));
  ASSERT_TRUE(fs.AddFolder("/folder"));
  // Starts non-empty so that text surviving a read would show.
  std::string bytes = "left over";
  EXPECT_EQ(fs.ReadFile("/ten", bytes, 10), ReadStatus::Ok);
  EXPECT_EQ(bytes, "0123456789");
  // The limit is inclusive: 10 admits the ten bytes, 9 does not.
  EXPECT_EQ(fs.ReadFile("/ten", bytes, 9), ReadStatus::TooLarge);
  EXPECT_EQ(bytes, "");
  EXPECT_EQ(fs.ReadFile("/missing", bytes, 9), ReadStatus::NotFound);
  // A path that goes on below a file is NotFound, while a folder read as a file is NotAFile.
  EXPECT_EQ(fs.ReadFile("/ten/below", bytes, 9), ReadStatus::NotFound);
  EXPECT_EQ(fs.ReadFile("/folder", bytes, 9), ReadStatus::NotAFile);
  const FileInfo info = fs.Examine("/ten").value();
  EXPECT_EQ(info.kind, EntryKind::File);
  EXPECT_EQ(info.size, 10u);
  EXPECT_EQ(info.mode, 0600u);
  EXPECT_EQ(fs.Examine("/folder")->kind, EntryKind::Folder);
}

TEST(MemoryFileSystemTest, WritesRenamesAndDeletesAsTheInterfaceSays) {
  MemoryFileSystem fs;
  ASSERT_TRUE(fs.AddFile("/site/page.htm", "repaired"));
  ASSERT_TRUE(fs.AddFile("/site/other.htm", "other"));
  ASSERT_TRUE(fs.AddFolder("/site/sub"));
  EXPECT_TRUE(fs.WriteNewFile("/site/page.htm.bak", "original", 0644));
  EXPECT_FALSE(fs.WriteNewFile("/site/page.htm", "x", 0644));
  // Unlike AddFile, WriteNewFile does not make missing parents.
  EXPECT_FALSE(fs.WriteNewFile("/missing/page.htm", "x", 0644));
  EXPECT_EQ(fs.Contents("/site/page.htm"), "repaired");

  // A file renamed onto another takes its place in the listing.
  EXPECT_TRUE(fs.Rename("/site/page.htm.bak", "/site/page.htm"));
  EXPECT_EQ(fs.Contents("/site/page.htm"), "original");
  // The backup was last in the listing, so being first shows that it took over the replaced
  // entry's position.
  EXPECT_EQ(fs.ListFolder("/site")->front().name, "page.htm");
  EXPECT_FALSE(fs.Exists("/site/page.htm.bak"));
  EXPECT_FALSE(fs.Rename("/site/page.htm.bak", "/site/page.htm"));
  EXPECT_FALSE(fs.Rename("/site/page.htm", "/site/sub"));
  // A folder moved into itself would be cut off from the root.
  EXPECT_FALSE(fs.Rename("/site/sub", "/site/sub/inner"));
  EXPECT_TRUE(fs.Rename("/site/sub", "/moved"));
  EXPECT_EQ(fs.Examine("/moved")->kind, EntryKind::Folder);

  EXPECT_FALSE(fs.Delete("/moved"));
  EXPECT_TRUE(fs.Delete("/site/other.htm"));
  EXPECT_FALSE(fs.Delete("/site/other.htm"));
  // The first argument names a neighbour: the temporary file must land in the same folder, and
  // page.htm is not the file written.
  auto temporary = fs.WriteTemporaryFile("/site/page.htm", "temp", 0640);
  ASSERT_TRUE(temporary);
  EXPECT_EQ(temporary->rfind("/site/", 0), 0u);
  EXPECT_EQ(fs.Contents(*temporary), "temp");
}

}  // namespace
}  // namespace shared::fs
