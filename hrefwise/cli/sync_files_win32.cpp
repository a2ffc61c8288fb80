/*
 * Flushes each path and then its backup, one file at a time, through a short-lived handle. The
 * handle asks for GENERIC_WRITE because FlushFileBuffers needs write access, and it shares
 * everything so that other open handles are less likely to block it.
 */
#include <windows.h>

#include "hrefwise/cli/sync_files.h"
#include "hrefwise/rewrite/process_files.h"
#include "shared/fs/long_path_win32.h"

namespace hrefwise::cli {
namespace {

bool FlushFile(const std::string& path) {
  const HANDLE file =
      CreateFileW(shared::fs::WidePath(path).c_str(), GENERIC_WRITE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return GetLastError() == ERROR_FILE_NOT_FOUND;  // no backup made: nothing to flush
  }
  const bool flushed = FlushFileBuffers(file) != 0;
  CloseHandle(file);
  return flushed;
}

}  // namespace

bool SyncWrittenFiles(const std::vector<std::string>& paths) {
  bool ok = true;
  for (const std::string& path : paths) {
    // FlushFile stands left of && so that one failure does not keep the later files from being
    // flushed.
    ok = FlushFile(path) && ok;
    ok = FlushFile(rewrite::BackupName(path)) && ok;
  }
  return ok;
}

}  // namespace hrefwise::cli
