// The few facts about processes that temporary files need: this process's number, whether
// another one has ended, and whether the process now running under a number started after
// a file was made. The POSIX forms are process_posix.cpp, the Windows ones process_win32.cpp.
#pragma once

#include <cstdint>

namespace shared::fs {

std::int64_t CurrentProcessId();

// True only when the system says that no process `pid` exists (kill(pid, 0) gives ESRCH,
// OpenProcess finds none): a process of another user, or one that cannot be asked, counts
// as running.
bool ProcessHasEnded(std::int64_t pid);

// Whether the process running as `pid` started after `fileTime`, a time as the system
// keeps it for files (nanoseconds since 1970 on POSIX systems, FILETIME's 100 ns since 1601
// on Windows), by more than rounding and small steps of the clock could explain; false
// where no such process runs or its start cannot be told. A file made at `fileTime` by a
// process of that number was then made by an earlier one, which has ended: no two running
// processes share a number.
bool ProcessStartedAfter(std::int64_t pid, std::int64_t fileTime);

}  // namespace shared::fs
