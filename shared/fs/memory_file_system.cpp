/*
 * Keeps a tree of nodes in which each folder owns its children, and answers file system calls by
 * walking it from root_. Elements cleans a path lexically, Resolve walks it to a node with links
 * followed, and Locate stops one step earlier, at the parent folder and the last name. Calls that
 * read use Resolve; calls that make, move or delete an entry use Locate, so they act on a link
 * itself and not on what it leads to. Nothing here locks the tree, so callers must not change it
 * from several threads at once.
 */
#include "shared/fs/memory_file_system.h"

#include <algorithm>
#include <atomic>

namespace shared::fs {

namespace {

// Every node of every memory file system gets a number of its own, as an inode.
std::uint64_t NextInode() {
  // Shared by the whole process and counted from 1, so nodes of two separate file systems differ
  // in identity although both report kMemoryDevice.
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

constexpr std::uint64_t kMemoryDevice = 1;

}  // namespace

// One file, folder or folder link; `kind` decides which of the other fields mean anything. A new
// node is an empty folder until its maker says otherwise. The inode belongs to the node and not to
// its name, so it survives a rename.
struct MemoryFileSystem::Node {
  EntryKind kind = EntryKind::Folder;
  std::uint64_t inode = NextInode();
  std::string bytes;       // a file's contents
  std::uint32_t mode = 0;  // a file's permission bits
  std::string target;      // a folder link's target path
  // A folder's entries, in listing order.
  std::vector<std::pair<std::string, std::unique_ptr<Node>>> entries;

  // Names are compared exactly, case included. The pointer stays owned by the folder, and a link
  // is returned unfollowed.
  Node* Find(const std::string& name) const {
    for (const auto& [entryName, node] : entries) {
      if (entryName == name) {
        return node.get();
      }
    }
    return nullptr;
  }
  // The name must be present: there is no check for a failed search before the entry is used.
  // Callers make sure with Find first. Dropping the result destroys the node and all below it.
  std::unique_ptr<Node> Take(const std::string& name) {
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const auto& entry) { return entry.first == name; });
    std::unique_ptr<Node> node = std::move(it->second);
    entries.erase(it);
    return node;
  }
};

namespace {

// Loops of folder links end after this many steps, as ELOOP ends them on a real system.
constexpr int kMaxLinkSteps = 40;

// Splits a path into clean names without looking at the tree: "/site/up/sub/../a.htm" gives site,
// up, a.htm. A ".." at the top is dropped, and "", "/" and "." all give an empty list, which
// stands for the root.
std::vector<std::string> Elements(const std::string& path) {
  std::vector<std::string> elements;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) {
      end = path.size();
    }
    const std::string element = path.substr(start, end - start);
    if (element == "..") {
      if (!elements.empty()) {
        elements.pop_back();
      }
    } else if (!element.empty() && element != ".") {
      elements.push_back(element);
    }
    start = end + 1;
  }
  return elements;
}

// Joins the first `count` elements, which must not exceed the list's size. A count of 0 gives "",
// which Resolve takes as the root.
std::string Joined(const std::vector<std::string>& elements, std::size_t count) {
  std::string path;
  for (std::size_t i = 0; i < count; ++i) {
    path += "/" + elements[i];
  }
  return path;
}

}  // namespace

MemoryFileSystem::MemoryFileSystem() : root_(std::make_unique<Node>()) {}
MemoryFileSystem::~MemoryFileSystem() = default;

// Steps from link to target until something other than a link is reached; null for a dangling
// link, a loop or a null `node`. Targets are walked from the root, so "sub" and "/sub" mean the
// same wherever the link lies.
MemoryFileSystem::Node* MemoryFileSystem::Follow(Node* node, int depth) const {
  while (node != nullptr && node->kind == EntryKind::FolderLink) {
    if (++depth > kMaxLinkSteps) {
      return nullptr;
    }
    const std::vector<std::string> elements = Elements(node->target);
    node = root_.get();
    for (const std::string& element : elements) {
      // Links inside a target path are followed with the depth reached so far. Starting again from
      // 0 here would let a loop through nested links recurse without end.
      node = Follow(node, depth);
      if (node == nullptr || node->kind != EntryKind::Folder) {
        return nullptr;
      }
      node = node->Find(element);
    }
  }
  return node;
}

std::optional<MemoryFileSystem::Place> MemoryFileSystem::Locate(const std::string& path) const {
  const std::vector<std::string> elements = Elements(path);
  if (elements.empty()) {
    return std::nullopt;  // the root has no name in a folder
  }
  // The last name is not looked up, so a place may be free or taken; callers ask Find. Only the
  // parent has its links followed.
  Node* folder = Resolve(Joined(elements, elements.size() - 1));
  if (folder == nullptr || folder->kind != EntryKind::Folder) {
    return std::nullopt;
  }
  return Place{folder, elements.back()};
}

MemoryFileSystem::Node* MemoryFileSystem::Resolve(const std::string& path) const {
  Node* node = root_.get();
  for (const std::string& element : Elements(path)) {
    // Follows the node reached before stepping below it. This also catches a null from the
    // previous Find, so a missing element ends the walk here or at the final Follow.
    node = Follow(node, 0);
    if (node == nullptr || node->kind != EntryKind::Folder) {
      return nullptr;
    }
    node = node->Find(element);
  }
  return Follow(node, 0);
}

// Makes the missing folders from the top down. A link to a folder counts as a folder, and later
// ones are made in its target. Folders made before a failure stay.
bool MemoryFileSystem::MakeFolders(const std::string& path) {
  const std::vector<std::string> elements = Elements(path);
  for (std::size_t count = 1; count <= elements.size(); ++count) {
    const std::string prefix = Joined(elements, count);
    if (Node* node = Resolve(prefix)) {
      if (node->kind != EntryKind::Folder) {
        return false;
      }
      continue;
    }
    std::optional<Place> place = Locate(prefix);
    // The path did not resolve, yet the name is taken, so making a folder would give two entries
    // one name.
    if (!place || place->folder->Find(place->name) != nullptr) {
      return false;  // a dangling link is in the way
    }
    place->folder->entries.emplace_back(place->name, std::make_unique<Node>());
  }
  return true;
}

bool MemoryFileSystem::AddFolder(const std::string& path) {
  return MakeFolders(path);
}

bool MemoryFileSystem::AddFile(const std::string& path, std::string_view bytes,
                               std::uint32_t mode) {
  const std::vector<std::string> elements = Elements(path);
  if (elements.empty() || !MakeFolders(Joined(elements, elements.size() - 1))) {
    return false;
  }
  std::optional<Place> place = Locate(path);
  Node* existing = place ? place->folder->Find(place->name) : nullptr;
  if (!place || (existing != nullptr && existing->kind != EntryKind::File)) {
    return false;
  }
  // The old node is dropped and a new one added, so a replaced file moves to the end of the
  // listing and gets a new identity. Rename, by contrast, keeps the replaced entry's position.
  if (existing != nullptr) {
    place->folder->Take(place->name);
  }
  return WriteNewFile(path, bytes, mode);
}

bool MemoryFileSystem::AddFolderLink(const std::string& path, const std::string& target) {
  const std::vector<std::string> elements = Elements(path);
  if (elements.empty() || !MakeFolders(Joined(elements, elements.size() - 1))) {
    return false;
  }
  std::optional<Place> place = Locate(path);
  if (!place || place->folder->Find(place->name) != nullptr) {
    return false;
  }
  // The target is stored unchecked, so links may dangle or form loops, and may come to life when
  // the target is made later.
  auto link = std::make_unique<Node>();
  link->kind = EntryKind::FolderLink;
  link->target = target;
  place->folder->entries.emplace_back(place->name, std::move(link));
  return true;
}

std::optional<std::string> MemoryFileSystem::Contents(const std::string& path) const {
  const Node* node = Resolve(path);
  if (node == nullptr || node->kind != EntryKind::File) {
    return std::nullopt;
  }
  return node->bytes;
}

bool MemoryFileSystem::Exists(const std::string& path) const {
  std::optional<Place> place = Locate(path);
  // The root has no Place, so it is recognised by its empty element list.
  return Elements(path).empty() || (place && place->folder->Find(place->name) != nullptr);
}

std::optional<std::vector<FolderEntry>> MemoryFileSystem::ListFolder(const std::string& folder) {
  const Node* node = Resolve(folder);
  if (node == nullptr || node->kind != EntryKind::Folder) {
    return std::nullopt;
  }
  std::vector<FolderEntry> entries;
  for (const auto& [name, child] : node->entries) {
    EntryKind kind = child->kind;
    FileIdentity identity{kMemoryDevice, child->inode};
    if (kind == EntryKind::FolderLink) {
      // Only a link that ends at a folder is listed as FolderLink; one to a file, a dangling one
      // and a loop are Other. The identity is the target's where there is one, otherwise the
      // link's own.
      const Node* target = Follow(child.get(), 0);
      kind = target != nullptr && target->kind == EntryKind::Folder ? EntryKind::FolderLink
                                                                    : EntryKind::Other;
      if (target != nullptr) {
        identity.inode = target->inode;
      }
    }
    entries.push_back({name, kind, identity});
  }
  return entries;
}

std::optional<FileInfo> MemoryFileSystem::Examine(const std::string& path) {
  const Node* node = Resolve(path);
  if (node == nullptr) {
    return std::nullopt;
  }
  const FileIdentity identity{kMemoryDevice, node->inode};
  if (node->kind == EntryKind::File) {
    return FileInfo{EntryKind::File, node->bytes.size(), node->mode, identity};
  }
  // Resolve does not return links, so what is not a file is a folder; folders store no mode and
  // report a fixed 0755.
  return FileInfo{EntryKind::Folder, 0, 0755, identity};
}

ReadStatus MemoryFileSystem::ReadFile(const std::string& path, std::string& bytes,
                                      std::uint64_t maxSize) {
  // Cleared before any check, so each failure leaves `bytes` empty. A file of exactly maxSize
  // bytes is still read.
  bytes.clear();
  const Node* node = Resolve(path);
  if (node == nullptr) {
    return ReadStatus::NotFound;
  }
  if (node->kind != EntryKind::File) {
    return ReadStatus::NotAFile;
  }
  if (node->bytes.size() > maxSize) {
    return ReadStatus::TooLarge;
  }
  bytes = node->bytes;
  return ReadStatus::Ok;
}

bool MemoryFileSystem::WriteNewFile(const std::string& path, std::string_view bytes,
                                    std::uint32_t mode) {
  std::optional<Place> place = Locate(path);
  // Any entry blocks the write, a dangling link too, and a missing parent is not made.
  if (!place || place->folder->Find(place->name) != nullptr) {
    return false;
  }
  auto file = std::make_unique<Node>();
  file->kind = EntryKind::File;
  file->bytes = std::string(bytes);
  file->mode = mode & 07777;
  place->folder->entries.emplace_back(place->name, std::move(file));
  return true;
}

bool MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
  std::optional<Place> source = Locate(from);
  std::optional<Place> target = Locate(to);
  if (!source || !target) {
    return false;
  }
  Node* moving = source->folder->Find(source->name);
  if (moving == nullptr) {
    return false;
  }
  // Compares the folder nodes and not the path texts, so one place spelled through a link is
  // recognised as the same. Without this, Take would remove the entry and put it back at the end.
  if (source->folder == target->folder && source->name == target->name) {
    return true;
  }
  Node* replaced = target->folder->Find(target->name);
  if (moving->kind == EntryKind::Folder) {
    // A folder goes only to a free name, and never into itself.
    const std::string fromPath = Joined(Elements(from), Elements(from).size()) + "/";
    const std::string toPath = Joined(Elements(to), Elements(to).size()) + "/";
    // The closing slashes keep whole names apart: "/site/sub/" begins "/site/sub/inner/" but not
    // "/site/subway/".
    if (replaced != nullptr || toPath.compare(0, fromPath.size(), fromPath) == 0) {
      return false;
    }
  } else if (replaced != nullptr && replaced->kind == EntryKind::Folder) {
    return false;
  }
  std::unique_ptr<Node> node = source->folder->Take(source->name);
  // Searched after Take, because erasing from the same folder shifts the entries behind it.
  // Assigning over the entry destroys the replaced node.
  for (auto& [name, entry] : target->folder->entries) {
    if (name == target->name) {
      entry = std::move(node);  // takes the replaced entry's place in the listing
      return true;
    }
  }
  target->folder->entries.emplace_back(target->name, std::move(node));
  return true;
}

bool MemoryFileSystem::Delete(const std::string& path) {
  std::optional<Place> place = Locate(path);
  if (!place) {
    return false;
  }
  const Node* node = place->folder->Find(place->name);
  // Folders are refused even when empty; a folder link is removed without touching its target.
  if (node == nullptr || node->kind == EntryKind::Folder) {
    return false;
  }
  place->folder->Take(place->name);
  return true;
}

}  // namespace shared::fs
