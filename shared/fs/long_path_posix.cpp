#include "shared/fs/long_path_posix.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace shared::fs {

namespace {

// Below PATH_MAX (4096) with room to spare for the terminating zero.
constexpr std::size_t kPieceLimit = 4000;

}  // namespace

AnchoredPath::AnchoredPath(const std::string& path) : folder_(AT_FDCWD), rest_(path) {
  while (rest_.size() >= kPieceLimit) {
    // The last separator within the limit ends the piece opened now.
    const std::size_t cut = rest_.rfind('/', kPieceLimit - 1);
    if (cut == std::string::npos) {
      errno = ENAMETOOLONG;  // one name longer than any file system allows
      valid_ = false;
      return;
    }
    const std::string piece = cut == 0 ? std::string("/") : rest_.substr(0, cut);
    const int next = openat(folder_, piece.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const int saved = errno;
    if (folder_ != AT_FDCWD) {
      close(folder_);
    }
    if (next < 0) {
      errno = saved;
      folder_ = AT_FDCWD;
      valid_ = false;
      return;
    }
    folder_ = next;
    // Leading separators of the rest would make it absolute again.
    rest_.erase(0, rest_.find_first_not_of('/', cut));
    if (rest_.empty()) {
      rest_.push_back('.');  // the folder reached itself
    }
  }
}

AnchoredPath::~AnchoredPath() {
  if (folder_ != AT_FDCWD) {
    close(folder_);
  }
}

}  // namespace shared::fs
