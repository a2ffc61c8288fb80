// A FileSystem held in memory, for tests that need exact listing orders or many files
// without touching the disk.
//
// Paths are '/'-separated; a leading '/' is optional, empty and "." elements are skipped
// and ".." steps back lexically. A folder lists its entries in the order they were made
// (a file renamed onto an existing name takes that entry's place). Folder links lead to
// another folder of the same tree and are followed wherever a path passes through them;
// they can make loops, which a walk must not follow. Behaves as the interface promises,
// so the tests of the real one's contract hold for it too.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/fs/file_system.h"

namespace shared::fs {

class MemoryFileSystem final : public FileSystem {
 public:
  MemoryFileSystem();
  ~MemoryFileSystem() override;

  // Building a tree; missing parent folders are made. False when something other than a
  // folder is in the way (AddFile replaces a file that is there).
  bool AddFolder(const std::string& path);
  bool AddFile(const std::string& path, std::string_view bytes, std::uint32_t mode = 0644);
  bool AddFolderLink(const std::string& path, const std::string& target);

  // The contents of the file at `path` (links on the way followed), if there is one.
  std::optional<std::string> Contents(const std::string& path) const;
  // Whether anything is at `path`, without following a final link.
  bool Exists(const std::string& path) const;

  std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder) override;
  std::optional<FileInfo> Examine(const std::string& path) override;
  ReadStatus ReadFile(const std::string& path, std::string& bytes, std::uint64_t maxSize) override;
  bool WriteNewFile(const std::string& path, std::string_view bytes, std::uint32_t mode) override;
  bool Rename(const std::string& from, const std::string& to) override;
  bool Delete(const std::string& path) override;

 private:
  struct Node;
  // The folder that holds the last element of `path` and that element's name.
  struct Place {
    Node* folder = nullptr;
    std::string name;
  };

  std::optional<Place> Locate(const std::string& path) const;
  Node* Resolve(const std::string& path) const;  // follows a final link too
  Node* Follow(Node* node, int depth) const;
  bool MakeFolders(const std::string& path);

  std::unique_ptr<Node> root_;
};

}  // namespace shared::fs
