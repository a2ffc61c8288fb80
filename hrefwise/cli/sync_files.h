// `fix --sync`: the rewritten files (and their backups) reach the disk before the program
// ends. Processing writes no file out on its own (a flush per file costs many times the
// whole run); instead each file system written to is flushed once, at the end.
#pragma once

#include <string>
#include <vector>

namespace hrefwise::cli {

// Flushes what was written to `paths`: one syncfs per file system they are on (POSIX), or
// each file's buffers (Windows, which has no flush of a whole volume for a user). False
// when a flush failed.
bool SyncWrittenFiles(const std::vector<std::string>& paths);

}  // namespace hrefwise::cli
