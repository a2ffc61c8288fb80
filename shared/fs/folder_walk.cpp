#include "shared/fs/folder_walk.h"

#include <memory>
#include <unordered_set>
#include <utility>

namespace shared::fs {

namespace {

// One folder of the walk's stack.
struct Level {
  std::size_t pathLength = 0;  // of its path within the walk's path text
  std::vector<std::string> subfolders;
  std::size_t next = 0;  // the next subfolder to walk
  FileIdentity identity;
  std::unique_ptr<OpenFolder> open;  // null once closed to keep the bound, or lost

  bool Done() const { return next == subfolders.size(); }
};

class Walk {
 public:
  Walk(FileSystem& fs, char separator, FolderWalkVisitor& visitor)
      : fs_(fs), separator_(separator), visitor_(visitor) {}

  void Run(const std::string& root) {
    path_ = root;
    if (!Enter(fs_.OpenFolderAt(root))) {
      return;
    }
    while (!stack_.empty()) {
      Level& top = stack_.back();
      if (top.Done()) {
        Climb();
        continue;
      }
      if (top.open == nullptr && !Reopen()) {
        // The folder cannot be reached again: its remaining subfolders are not walked,
        // and the visitor hears of each as a folder that could not be listed.
        for (; !top.Done(); ++top.next) {
          std::vector<std::string> ignored;
          ToChildPath(top, top.subfolders[top.next]);
          if (!visitor_.VisitFolder(path_, std::nullopt, ignored)) {
            stack_.clear();
            return;
          }
        }
        continue;
      }
      const std::string& name = top.subfolders[top.next++];
      ToChildPath(top, name);
      std::unique_ptr<OpenFolder> child = fs_.OpenSubfolder(*top.open, name, path_);
      if (!Enter(std::move(child))) {
        stack_.clear();
        return;
      }
    }
  }

 private:
  // Makes `path_` the path of the subfolder `name` of `parent`, in place: copying the
  // path of every folder would cost the depth times the number of folders.
  void ToChildPath(const Level& parent, const std::string& name) {
    path_.resize(parent.pathLength);
    if (path_.empty() || path_.back() != separator_) {
      path_ += separator_;
    }
    path_ += name;
  }

  // Visits the folder now at `path_`, opened as `open` (null when it could not be), and
  // pushes it when it has subfolders to walk. False when the visitor ends the walk.
  bool Enter(std::unique_ptr<OpenFolder> open) {
    std::optional<std::vector<FolderEntry>> entries;
    FileIdentity identity;
    if (open != nullptr) {
      identity = fs_.IdentityOf(*open);
      // A folder the walk is already inside, shown again as a folder (a mount, a bind, a
      // Unix link as Wine shows some), would be walked round and round: it is not entered.
      if (identity.Known() && inside_.count(identity) != 0) {
        return true;
      }
      entries = fs_.ListOpenFolder(*open, path_);
    }
    Level level;
    level.pathLength = path_.size();
    if (!visitor_.VisitFolder(path_, std::move(entries), level.subfolders)) {
      return false;
    }
    if (level.subfolders.empty()) {
      return true;  // nothing to come back for
    }
    if (open == nullptr) {
      level.subfolders.clear();  // unreachable: none of its subfolders can be entered
      return true;
    }
    level.identity = identity;
    if (identity.Known()) {
      inside_.insert(identity);
    }
    level.open = std::move(open);
    climbFrom_.reset();  // a folder deeper than any held so far is the one to climb from
    climbLevels_ = 0;
    stack_.push_back(std::move(level));
    KeepBound();
    return true;
  }

  // Closes the shallowest open folders beyond the bound. Open folders are always the
  // deepest ones of the stack, one run up to its top.
  void KeepBound() {
    std::size_t open = 0;
    for (std::size_t i = stack_.size(); i > 0 && stack_[i - 1].open != nullptr; --i) {
      if (++open > kMaxOpenFolders) {
        stack_[i - 1].open.reset();
        return;  // one more than the bound at most: each push adds one
      }
    }
  }

  // Leaves the finished top folder, keeping its open folder to climb from.
  void Climb() {
    Level& top = stack_.back();
    if (top.open != nullptr) {
      climbFrom_ = std::move(top.open);
      climbLevels_ = 0;
    }
    ++climbLevels_;
    inside_.erase(top.identity);
    stack_.pop_back();
    if (!stack_.empty() && stack_.back().open != nullptr) {
      climbFrom_.reset();
      climbLevels_ = 0;
    }
  }

  // Opens the top folder again: through ".." from the folder last left, or else by its
  // path, each time checked to be the folder it was.
  bool Reopen() {
    Level& top = stack_.back();
    path_.resize(top.pathLength);
    std::unique_ptr<OpenFolder> open;
    if (climbFrom_ != nullptr) {
      open = Checked(fs_.OpenAncestor(*climbFrom_, climbLevels_, path_), top.identity);
    }
    if (open == nullptr) {
      open = Checked(fs_.OpenFolderAt(path_), top.identity);
    }
    climbFrom_.reset();
    climbLevels_ = 0;
    top.open = std::move(open);
    return top.open != nullptr;
  }

  std::unique_ptr<OpenFolder> Checked(std::unique_ptr<OpenFolder> open,
                                      const FileIdentity& expected) {
    if (open != nullptr && !(fs_.IdentityOf(*open) == expected)) {
      open.reset();
    }
    return open;
  }

  FileSystem& fs_;
  const char separator_;
  FolderWalkVisitor& visitor_;
  std::string path_;
  std::vector<Level> stack_;
  // The identities of the folders of the stack: the folders the walk is inside.
  std::unordered_set<FileIdentity, FileIdentityHash> inside_;
  // The open folder that the walk climbed out of, and how many levels above it the top
  // of the stack is, while the top is closed.
  std::unique_ptr<OpenFolder> climbFrom_;
  std::size_t climbLevels_ = 0;
};

}  // namespace

void WalkFolders(FileSystem& fs, const std::string& root, char separator,
                 FolderWalkVisitor& visitor) {
  Walk(fs, separator, visitor).Run(root);
}

}  // namespace shared::fs
