/*
 * Starts Windows programs and bounds the time spent waiting for them. The process handle is the
 * state that ties RunningProgram together: the constructor stores it, Wait uses it, and the
 * destructor ends a program still running and closes it. RunProgram does all of this in one call,
 * while WaitForDialogWindow looks for a window by title, whichever process owns it.
 */
#include "tests/window/program_run.h"

#include <windows.h>

#include "shared/text/wide_text.h"

namespace window_test {
namespace {

std::wstring Wide(const std::string& text) {
  const std::u16string units = shared::text::WidenName(text);
  return std::wstring(units.begin(), units.end());
}

}  // namespace

std::string WindowsPath(const std::string& path) {
  if (path.empty() || path[0] != '/') {
    return path;
  }
  std::string windows = "Z:" + path;
  for (char& c : windows) {
    if (c == '/') {
      c = '\\';
    }
  }
  return windows;
}

RunningProgram::RunningProgram(const std::string& program,
                               const std::vector<std::string>& arguments,
                               const std::string& scriptPath, const std::string& outputPath) {
  std::wstring commandLine = L"\"" + Wide(program) + L"\"";
  for (const std::string& argument : arguments) {
    commandLine += L" \"" + Wide(argument) + L"\"";
  }
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE output = INVALID_HANDLE_VALUE;
  if (!outputPath.empty()) {
    output = CreateFileW(Wide(outputPath).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // STARTF_USESTDHANDLES replaces all three standard handles, so input and error are passed on
  // too. If the output file could not be created, the program starts without redirection.
  if (output != INVALID_HANDLE_VALUE) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  }
  // The child inherits this process's environment: the variable is set just for it.
  const wchar_t* variable = L"HREFWISE_TEST_SCRIPT";
  if (!scriptPath.empty()) {
    SetEnvironmentVariableW(variable, Wide(scriptPath).c_str());
  }
  PROCESS_INFORMATION started{};
  // CreateProcessW may write into the command line, so it gets the string's own mutable buffer.
  if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                     &startup, &started) != 0) {
    CloseHandle(started.hThread);
    process_ = started.hProcess;
  }
  // The child has its own copy of the environment by now; removing the variable keeps the script
  // from reaching programs started later.
  SetEnvironmentVariableW(variable, nullptr);
  if (output != INVALID_HANDLE_VALUE) {
    CloseHandle(output);
  }
}

RunningProgram::~RunningProgram() {
  if (process_ != nullptr) {
    // A timeout of 0 only asks whether the program has already ended.
    if (WaitForSingleObject(process_, 0) != WAIT_OBJECT_0) {
      TerminateProcess(process_, 1);
    }
    CloseHandle(process_);
  }
}

int RunningProgram::Wait(int seconds) {
  if (process_ == nullptr) {
    return -1;
  }
  if (WaitForSingleObject(process_, static_cast<DWORD>(seconds) * 1000) != WAIT_OBJECT_0) {
    TerminateProcess(process_, 1);
    // TerminateProcess returns before the process is gone, so this gives it up to five seconds to
    // end. The handle stays open for the destructor.
    WaitForSingleObject(process_, 5000);
    return -1;
  }
  DWORD status = 0;
  GetExitCodeProcess(process_, &status);
  return static_cast<int>(status);
}

int RunProgram(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& scriptPath, int seconds, const std::string& outputPath) {
  RunningProgram running(program, arguments, scriptPath, outputPath);
  return running.Wait(seconds);
}

bool WaitForDialogWindow(const std::string& title, int seconds) {
  // Ten tries a second: 60 seconds make 600 tries, 100 ms apart, and 0 seconds returns false
  // without looking. "#32770" is the system's window class for dialogs.
  for (int waited = 0; waited < seconds * 10; ++waited) {
    if (FindWindowExW(nullptr, nullptr, L"#32770", Wide(title).c_str()) != nullptr) {
      return true;
    }
    Sleep(100);
  }
  return false;
}

}  // namespace window_test
