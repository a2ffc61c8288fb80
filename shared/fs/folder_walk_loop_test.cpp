#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/fs/folder_walk.h"
#include "shared/fs/forwarding_file_system.h"
#include "shared/fs/memory_file_system.h"

namespace shared::fs {
namespace {

// Shows every link to a folder as a plain folder, as Wine shows some Unix links and as a
// mount or a bind shows a folder twice.
class LinksAsFolders final : public ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;

  std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder) override {
    return AsFolders(Wrapped().ListFolder(folder));
  }
  std::optional<std::vector<FolderEntry>> ListOpenFolder(OpenFolder& folder,
                                                         const std::string& path) override {
    return AsFolders(Wrapped().ListOpenFolder(folder, path));
  }

 private:
  static std::optional<std::vector<FolderEntry>> AsFolders(
      std::optional<std::vector<FolderEntry>> entries) {
    if (entries) {
      for (FolderEntry& entry : *entries) {
        if (entry.kind == EntryKind::FolderLink) {
          entry.kind = EntryKind::Folder;
        }
      }
    }
    return entries;
  }
};

// Names every folder entry as a subfolder; gives up after a few hundred folders.
class EveryFolder final : public FolderWalkVisitor {
 public:
  std::vector<std::string> visited;

  bool VisitFolder(const std::string& path, std::optional<std::vector<FolderEntry>> entries,
                   std::vector<std::string>& subfolders) override {
    visited.push_back(path);
    for (const FolderEntry& entry : entries.value_or(std::vector<FolderEntry>{})) {
      if (entry.kind == EntryKind::Folder) {
        subfolders.push_back(entry.name);
      }
    }
    return visited.size() < 300;
  }
};

// A folder the walk is already inside, reached again as a folder of its own, is not
// walked again: by its identity, whatever its path.
TEST(FolderWalkLoopTest, AFolderTheWalkIsInsideIsNotEnteredAgain) {
  MemoryFileSystem memory;
  ASSERT_TRUE(memory.AddFile("/site/real/m/t.htm", "t"));
  ASSERT_TRUE(memory.AddFolderLink("/site/real/loop", "/site"));
  ASSERT_TRUE(memory.AddFolderLink("/site/real/m/self", "/site/real/m"));
  ASSERT_TRUE(memory.AddFolderLink("/site/beside", "/site/real/m"));
  LinksAsFolders files(memory);
  EveryFolder visitor;
  WalkFolders(files, "/site", '/', visitor);
  // A folder reached twice, but not from inside itself, is walked each time.
  EXPECT_EQ(visitor.visited,
            (std::vector<std::string>{"/site", "/site/real", "/site/real/m", "/site/beside"}));
}

}  // namespace
}  // namespace shared::fs
