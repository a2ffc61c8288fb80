/*
 * Splits the system's wide command line itself, and uses argv only where that fails.
 */
#include <windows.h>

#include <shellapi.h>

#include "shared/fs/program_arguments.h"
#include "shared/text/wide_text.h"

namespace shared::fs {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) {
    // With argc 0, skipping a name would start past the end.
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
  }
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) {
    const std::wstring_view argument(wide[i]);
    arguments.push_back(shared::text::NarrowName(std::u16string(argument.begin(), argument.end())));
  }
  // One block holds the pointers and their strings.
  LocalFree(wide);
  return arguments;
}

}  // namespace shared::fs
