// Reaching paths longer than the system's limit on one path (PATH_MAX).
//
// Folder trees can be deeper than one system call can name in a single path. A long
// path is opened piece by piece: each leading part short enough for one call is opened as
// a folder relative to the previous one, and the last part is named relative to the
// folder reached. Short paths are used as they are, relative to the current folder.
#pragma once

#include <string>

namespace shared::fs {

class AnchoredPath {
 public:
  // Opens the folders that lead to `path`; Valid() tells whether that succeeded (errno is
  // then set by the failed call).
  explicit AnchoredPath(const std::string& path);
  ~AnchoredPath();
  AnchoredPath(const AnchoredPath&) = delete;
  AnchoredPath& operator=(const AnchoredPath&) = delete;

  bool Valid() const { return valid_; }
  // The folder descriptor to use with the *at calls (AT_FDCWD for a short path).
  int Folder() const { return folder_; }
  // The rest of the path, relative to Folder(); short enough for one call.
  const char* Rest() const { return rest_.c_str(); }

 private:
  int folder_;
  std::string rest_;
  bool valid_ = true;
};

}  // namespace shared::fs
