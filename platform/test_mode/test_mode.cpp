/*
 * Starts a scripted run from an environment variable and watches over it.
 * StartTestModeFromEnvironment takes the script's path, reads and parses the file and asks the
 * backend for a driver; a failure on the way ends the process with kTestModeFailureStatus. What it
 * returns is a Session, which holds driver, report, runner and time limit together and lets the
 * backend's ticks drive the runner. The limit counts on its own thread, so it does not depend on
 * ticks still coming.
 */
#include "platform/test_mode/test_mode.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/process_info.h"
#include "platform/test_mode/backend.h"
#include "platform/test_mode/script_runner.h"
#include "platform/test_mode/test_script.h"
#include "platform/ui.h"
#include "shared/fs/file_system.h"

namespace platform::test_mode {
namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
constexpr const char* kSeparators = "\\/";
#else
constexpr char kSeparator = '/';
constexpr const char* kSeparators = "/";
#endif

// Writes the report whole, through a temporary file, so that a reader never sees half.
void WriteReport(const std::string& path, const std::string& text) {
  // The rename puts the new file in place of the old one, so text has to be the complete report so
  // far and not just its newest line.
  shared::fs::FileSystem& fs = shared::fs::RealFileSystem();
  if (const std::optional<std::string> temporary = fs.WriteTemporaryFile(path, text, 0644)) {
    if (!fs.Rename(*temporary, path)) {
      fs.Delete(*temporary);
    }
  }
}

// Ends the program when the whole run takes longer than the script allows: a program
// that waits for something that never comes must not hold up its test.
class TimeLimit {
 public:
  TimeLimit(int seconds, ScriptReport& report, const ScriptRunner& runner)
      : thread_([this, seconds, &report, &runner] {
          std::unique_lock lock(mutex_);
          // wait_for returns the predicate's value: true when the destructor asked for a stop,
          // false when the seconds ran out. Since the flag is tested before waiting, a stop that
          // came earlier is not missed.
          if (!stop_.wait_for(lock, std::chrono::seconds(seconds), [this] { return stopping_; })) {
            report.Add("FAIL: still running after the script's " + std::to_string(seconds) +
                       " s (at line " + std::to_string(runner.CurrentLine()) + ")");
            report.Add("failed");
            platform::TerminateProcess(kTestModeFailureStatus);
          }
        }) {}
  ~TimeLimit() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    stop_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  // Declared last because the thread starts during construction and uses the mutex, the condition
  // variable and the flag at once.
  std::thread thread_;
};

class Session final : public TestModeSession {
 public:
  Session(TestScript script, std::string reportPath, std::string shotFolder,
          std::unique_ptr<ScriptDriver> driver)
      : timeoutSeconds_(script.timeoutSeconds),
        driver_(std::move(driver)),
        report_([reportPath](const std::string& text) { WriteReport(reportPath, text); }),
        runner_(std::move(script), *driver_, report_, std::move(shotFolder), kSeparator,
                [](bool passed) {
                  // A pass ends nothing here: the program goes on, and the time limit keeps
                  // counting until the Session is destroyed.
                  if (!passed) {
                    platform::TerminateProcess(kTestModeFailureStatus);
                  }
                }) {
    report_.Add("test mode: " + std::to_string(timeoutSeconds_) + " s");
    timeLimit_ = std::make_unique<TimeLimit>(timeoutSeconds_, report_, runner_);
    // Ticks are asked for last, when everything a tick may reach has been built.
    StartBackendTicks([this] { runner_.Tick(); });
  }
  ~Session() override { timeLimit_.reset(); }

 private:
  // The order of these members matters: the timeout is read before runner_ takes the script by
  // move, and runner_ needs driver_ and report_ to exist before it and outlive it.
  int timeoutSeconds_;
  std::unique_ptr<ScriptDriver> driver_;
  ScriptReport report_;
  ScriptRunner runner_;
  std::unique_ptr<TimeLimit> timeLimit_;
};

[[noreturn]] void EndWithReport(const std::string& reportPath, const std::string& why) {
  WriteReport(reportPath, "FAIL " + why + "\nfailed\n");
  platform::TerminateProcess(kTestModeFailureStatus);
}

}  // namespace

std::unique_ptr<TestModeSession> StartTestModeFromEnvironment() {
  const std::optional<std::string> scriptPath = TakeEnvironmentVariable(kScriptVariable);
  if (!scriptPath) {
    return nullptr;
  }
  const std::string reportPath = *scriptPath + ".report";
  // For "/t/run.txt" the folder is "/t" and the report "/t/run.txt.report".
  const std::size_t separator = scriptPath->find_last_of(kSeparators);
  if (scriptPath->empty() || separator == std::string::npos) {
    // Without a folder the report and shots would land wherever the program was started.
    platform::TerminateProcess(kTestModeFailureStatus);
  }
  std::string text;
  if (shared::fs::RealFileSystem().ReadFile(*scriptPath, text, kMaxScriptBytes) !=
      shared::fs::ReadStatus::Ok) {
    EndWithReport(reportPath, "the script cannot be read (missing, or larger than " +
                                  std::to_string(kMaxScriptBytes) + " bytes)");
  }
  ScriptError error;
  std::optional<TestScript> script = ParseTestScript(text, &error);
  if (!script) {
    EndWithReport(reportPath, "line " + std::to_string(error.line) + ": " + error.message);
  }
  std::unique_ptr<ScriptDriver> driver = MakeBackendScriptDriver();
  if (!driver) {
    EndWithReport(reportPath, "this backend has no test mode");
  }
  return std::make_unique<Session>(std::move(*script), reportPath, scriptPath->substr(0, separator),
                                   std::move(driver));
}

}  // namespace platform::test_mode
