#include "tests/install/job_run.h"

#include <windows.h>

#include <string>

namespace install_test {
namespace {

class Handle {
 public:
  explicit Handle(HANDLE handle = nullptr) : handle_(handle) {}
  ~Handle() {
    if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) {
      CloseHandle(handle_);
    }
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

DWORD ActiveProcesses(HANDLE job) {
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
  if (QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting,
                                sizeof accounting, nullptr) == 0) {
    return 0;
  }
  return accounting.ActiveProcesses;
}

}  // namespace

JobResult RunAsJob(const std::wstring& commandLine, int seconds,
                   const std::optional<std::wstring>& outputPath) {
  JobResult result;
  Handle job(CreateJobObjectW(nullptr, nullptr));
  if (!job.valid()) {
    result.failure = "no job object: error " + std::to_string(GetLastError());
    return result;
  }
  // Closing the job's last handle ends what is left in it, timed out or not.
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits);

  // The program's standard handles are its own (the output file, else NUL), never this
  // test's, so that nothing it leaves running holds the test's output open: Wine gives
  // the desktop process it starts for the first windowed program the standard error of
  // that program, and the desktop lives as long as the prefix's last program.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  Handle nothing(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
  Handle output(outputPath ? CreateFileW(outputPath->c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                         &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)
                           : INVALID_HANDLE_VALUE);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nothing.get();
  startup.hStdOutput = output.valid() ? output.get() : nothing.get();
  startup.hStdError = startup.hStdOutput;
  std::wstring line = commandLine;
  PROCESS_INFORMATION started{};
  if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                     nullptr, &startup, &started) == 0) {
    result.failure = "the program did not start: error " + std::to_string(GetLastError());
    return result;
  }
  Handle process(started.hProcess);
  Handle thread(started.hThread);
  if (AssignProcessToJobObject(job.get(), process.get()) == 0) {
    result.failure = "the program is in no job: error " + std::to_string(GetLastError());
    TerminateProcess(process.get(), 1);
    return result;
  }
  ResumeThread(thread.get());

  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000;
  if (WaitForSingleObject(process.get(), static_cast<DWORD>(seconds) * 1000) == WAIT_OBJECT_0) {
    DWORD status = 0;
    GetExitCodeProcess(process.get(), &status);
    result.exitStatus = static_cast<int>(status);
    while (ActiveProcesses(job.get()) > 0 && GetTickCount64() < deadline) {
      Sleep(50);
    }
    result.ended = ActiveProcesses(job.get()) == 0;
  }
  return result;
}

}  // namespace install_test
