/*
 * Flushes each file system once by opening the folder of each path and remembering the device
 * numbers already met. A folder that cannot be opened makes the result false, but the remaining
 * paths are still handled.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include "hrefwise/cli/sync_files.h"
#include "shared/fs/temporary_files.h"

namespace hrefwise::cli {

bool SyncWrittenFiles(const std::vector<std::string>& paths) {
  std::set<dev_t> synced;
  bool ok = true;
  for (const std::string& path : paths) {
    std::string folder = shared::fs::FolderOf(path);
    // A bare file name has no folder part and lies in the current directory.
    if (folder.empty()) {
      folder = ".";
    }
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      ok = false;
      continue;
    }
    struct stat info {};
    if (fstat(fd, &info) == 0 && synced.insert(info.st_dev).second) {
#ifdef __linux__
      // syncfs stands left of && so that it runs even after an earlier failure.
      ok = syncfs(fd) == 0 && ok;
#else
      sync();
#endif
    }
    close(fd);
  }
  return ok;
}

}  // namespace hrefwise::cli
