// The few facts about processes that temporary files need: this process's number, and
// whether another one has ended. The POSIX form is process_posix.cpp.
#pragma once

#include <cstdint>

namespace shared::fs {

std::int64_t CurrentProcessId();

// True only when the system says that no process `pid` exists (kill(pid, 0) gives ESRCH):
// a process of another user, or one that cannot be asked, counts as running.
bool ProcessHasEnded(std::int64_t pid);

}  // namespace shared::fs
