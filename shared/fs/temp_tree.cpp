// The parts of TempTree that work through the real file system alone, the same on every
// system; temp_tree_posix.cpp and temp_tree_win32.cpp make and remove the folders.
#include "shared/fs/file_system.h"
#include "shared/fs/temp_tree.h"

namespace shared::fs {

bool TempTree::Write(const std::string& relative, const std::string& bytes,
                     std::uint32_t mode) const {
  const std::size_t slash = relative.rfind('/');
  if (slash != std::string::npos && !MakeFolder(relative.substr(0, slash))) {
    return false;
  }
  FileSystem& fs = RealFileSystem();
  fs.Delete(Path(relative));
  return fs.WriteNewFile(Path(relative), bytes, mode);
}

std::optional<std::string> TempTree::Read(const std::string& relative) const {
  std::string bytes;
  if (RealFileSystem().ReadFile(Path(relative), bytes, UINT64_MAX) != ReadStatus::Ok) {
    return std::nullopt;
  }
  return bytes;
}

}  // namespace shared::fs
