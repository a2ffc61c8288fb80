// What the system tells a program about itself: its own file and the user it runs for.
//
// A backend-neutral part of the platform with one definition per system
// (process_info_posix.cpp, process_info_win32.cpp); callable from any thread.
#pragma once

#include <optional>
#include <string>

namespace platform {

// The full path of the running program file (UTF-8 on Windows); empty when the system
// cannot tell it.
std::string ProgramFilePath();

// A short name of the user this process runs for, made of letters, digits and '-' only,
// the same for every process of that user: names built from it (sockets, temporary
// files) are the user's own.
std::string CurrentUserTag();

// The value of the environment variable `name` (UTF-8 on Windows), which is then removed
// from this process's environment so that no program started from here inherits it;
// nullopt when it is not set.
std::optional<std::string> TakeEnvironmentVariable(const std::string& name);

}  // namespace platform
