// The program's command-line arguments as the bytes the rest of the program works with:
// on POSIX systems argv as it is; on Windows the wide-character command line converted
// to UTF-8 (argv there holds the ANSI code page, which cannot name every file).
#pragma once

#include <string>
#include <vector>

namespace shared::fs {

// The arguments after the program's name.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace shared::fs
