// For tests of temporary files: the number of a process that ran and has ended, as a
// killed run's would be. The forms are ended_process_posix.cpp and ended_process_win32.cpp.
#pragma once

#include <cstdint>

namespace shared::fs {

// A child's number once it has ended and no handle holds it any more (on POSIX systems:
// reaped); -1 where no child could be started.
std::int64_t EndedProcess();

}  // namespace shared::fs
