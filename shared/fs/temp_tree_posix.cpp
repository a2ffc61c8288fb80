#include "shared/fs/temp_tree.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shared/fs/file_system.h"
#include "shared/fs/long_path_posix.h"

namespace shared::fs {

namespace {

// Folders held open at a time while a tree is emptied, however deep it is.
constexpr std::size_t kOpenFoldersWhileEmptying = 16;

// Empties the open folder `fd` (which it closes). Iterative, with a stack of the folders
// being emptied, so that trees thousands of levels deep do not exhaust the call stack;
// only the deepest few are held open, and a closed one is opened again through ".." of
// the folder just emptied below it (and read again from its start: what it held before
// is gone by then).
bool EmptyFolder(int fd) {
  struct Level {
    DIR* dir;                  // null while closed to keep the bound
    std::string nameInParent;  // empty for the starting folder
  };
  std::vector<Level> stack;
  DIR* start = fdopendir(fd);
  if (start == nullptr) {
    close(fd);
    return false;
  }
  stack.push_back({start, {}});
  bool ok = true;
  const auto closeAll = [&stack] {
    for (Level& level : stack) {
      if (level.dir != nullptr) {
        closedir(level.dir);
      }
    }
    stack.clear();
  };
  while (!stack.empty()) {
    Level& top = stack.back();
    const dirent* entry = readdir(top.dir);
    if (entry == nullptr) {
      const std::string name = top.nameInParent;
      DIR* reopened = nullptr;
      if (stack.size() > 1 && stack[stack.size() - 2].dir == nullptr) {
        // Read again from its start, a folder would show what could not be removed once
        // more, and again: after a failure the emptying ends here.
        const int up = ok ? openat(dirfd(top.dir), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
        reopened = up < 0 ? nullptr : fdopendir(up);
        if (reopened == nullptr) {
          if (up >= 0) {
            close(up);
          }
          closeAll();
          return false;
        }
      }
      closedir(top.dir);
      stack.pop_back();
      if (reopened != nullptr) {
        stack.back().dir = reopened;
      }
      if (!stack.empty() && unlinkat(dirfd(stack.back().dir), name.c_str(), AT_REMOVEDIR) != 0) {
        ok = false;
      }
      continue;
    }
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) {
      continue;
    }
    const int parent = dirfd(top.dir);
    struct stat st {};
    if (fstatat(parent, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) {
      fchmodat(parent, entry->d_name, 0700, 0);  // a test may have locked it
      const int child =
          openat(parent, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      DIR* dir = child < 0 ? nullptr : fdopendir(child);
      if (dir == nullptr) {
        if (child >= 0) {
          close(child);
        }
        ok = false;
        continue;
      }
      stack.push_back({dir, entry->d_name});
      // The open folders are the deepest ones; the one past the bound is closed.
      std::size_t open = 0;
      for (std::size_t i = stack.size(); i > 0 && stack[i - 1].dir != nullptr; --i) {
        if (++open > kOpenFoldersWhileEmptying) {
          closedir(stack[i - 1].dir);
          stack[i - 1].dir = nullptr;
          break;
        }
      }
      continue;
    }
    if (unlinkat(parent, entry->d_name, 0) != 0) {
      ok = false;
    }
  }
  return ok;
}

}  // namespace

bool RemoveTree(const std::string& path) {
  AnchoredPath at(path);
  if (!at.Valid()) {
    return false;
  }
  struct stat st {};
  if (fstatat(at.Folder(), at.Rest(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    return errno == ENOENT;
  }
  if (!S_ISDIR(st.st_mode)) {
    return unlinkat(at.Folder(), at.Rest(), 0) == 0;
  }
  fchmodat(at.Folder(), at.Rest(), 0700, 0);
  const int fd = openat(at.Folder(), at.Rest(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  const bool emptied = EmptyFolder(fd);
  return unlinkat(at.Folder(), at.Rest(), AT_REMOVEDIR) == 0 && emptied;
}

TempTree::TempTree() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/hrefwise-test-XXXXXX";
  if (mkdtemp(pattern.data()) != nullptr) {
    root_ = pattern;
  }
}

TempTree::~TempTree() {
  if (!root_.empty()) {
    RemoveTree(root_);
  }
}

std::string TempTree::Path(const std::string& relative) const {
  return root_ + "/" + relative;
}

std::string TempTree::Relative(const std::string& path) const {
  return path.substr(std::min(path.size(), root_.size() + 1));
}

bool TempTree::MakeFolder(const std::string& relative) const {
  std::size_t pos = 0;
  while (pos != std::string::npos) {
    pos = relative.find('/', pos + 1);
    const std::string part = Path(relative.substr(0, pos));
    AnchoredPath at(part);
    if (!at.Valid() || (mkdirat(at.Folder(), at.Rest(), 0755) != 0 && errno != EEXIST)) {
      return false;
    }
  }
  return true;
}

bool TempTree::Link(const std::string& relative, const std::string& target) const {
  AnchoredPath at(Path(relative));
  return at.Valid() && symlinkat(target.c_str(), at.Folder(), at.Rest()) == 0;
}

bool TempTree::WriteNamesake(const std::string& relative, const std::string& bytes) const {
  return Write(relative, bytes);
}

std::optional<std::uint32_t> TempTree::WineUnixMode(const std::string& /*path*/) {
  return std::nullopt;
}

bool TempTree::Exists(const std::string& relative) const {
  AnchoredPath at(Path(relative));
  struct stat st {};
  return at.Valid() && fstatat(at.Folder(), at.Rest(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

std::optional<std::string> TempTree::MakeChain(const std::string& relative, int depth,
                                               const std::string& name) const {
  AnchoredPath at(Path(relative));
  int fd = at.Valid() ? openat(at.Folder(), at.Rest(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
  if (fd < 0) {
    return std::nullopt;
  }
  std::string deepest = relative;
  for (int level = 0; level < depth; ++level) {
    if (mkdirat(fd, name.c_str(), 0755) != 0) {
      close(fd);
      return std::nullopt;
    }
    const int next = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    close(fd);
    if (next < 0) {
      return std::nullopt;
    }
    fd = next;
    deepest += deepest.empty() ? name : "/" + name;
  }
  close(fd);
  return deepest;
}

}  // namespace shared::fs
