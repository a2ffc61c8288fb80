// Runs a test script (test_script.h) against the program's own windows: each step as a
// user would do it, on the user-interface thread, from a tick that every message loop
// of the program delivers (the frame's, a modal box's, the pumping of a long job). A
// step that opens a modal dialog does not return until that dialog ends; the ticks
// delivered inside it run the steps that follow, so one script drives nested boxes.
//
// The prompts (message boxes, file and folder dialogs) are answered from the script's
// queues by the page-test API's scripted prompts (platform/testing/scripted_prompts.h),
// installed while the runner lives; programs are never started and the shell and help
// are never opened: the runner writes down that they were asked for.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/test_mode/test_script.h"
#include "platform/testing/scripted_prompts.h"

namespace platform {
class Dialog;
}

namespace platform::test_mode {

// What a backend gives the test mode. Every call runs on the user-interface thread.
class ScriptDriver {
 public:
  virtual ~ScriptDriver() = default;
  // The dialog of that template id: a shown one (the last made when several are), else a
  // hidden one, else nullptr. Child dialogs (pages) are found as well.
  virtual Dialog* FindDialog(int templateId) = 0;
  // A click as the mouse gives it (buttons, boxes, clickable texts); false when the
  // control is missing, hidden or disabled.
  virtual bool Click(Dialog& dialog, int id) = 0;
  // Replaces an edit box's text as typing would (its change notice sent); false as Click.
  virtual bool TypeText(Dialog& dialog, int id, std::string_view text) = 0;
  // Makes `row` the only selected entry as a click on it would (a notifying list tells
  // its dialog); false when there is no such list or entry.
  virtual bool SelectListItem(Dialog& dialog, int id, int row) = 0;
  // The key pressed and released on the control with the focus, as the keyboard gives
  // it; false when it cannot reach the dialog (another window is in front).
  virtual bool PressKey(Dialog& dialog, ScriptKey key) = 0;
  // The close box.
  virtual void RequestClose(Dialog& dialog) = 0;
  // Whether the dialog's top-level window is the foreground window of the system.
  virtual bool IsInFront(Dialog& dialog) = 0;
  // The title of the foreground window (empty when there is none), for the report.
  virtual std::string FrontWindowTitle() = 0;
  // The screen as it is drawn now (every window painted first), as a PNG file.
  virtual bool SaveScreen(const std::string& path) = 0;
  // A steady clock (the time since some fixed moment); tests give their own.
  virtual std::int64_t NowMilliseconds();
};

// The report of a run: one line per step begun, message box asked and program or address
// that the program wanted to open, "FAIL ..." lines and a last line "passed" or
// "failed". Lines may come from another thread (the time limit's).
class ScriptReport {
 public:
  // `write` gets the whole report after every line (so that a crash leaves it readable).
  explicit ScriptReport(std::function<void(const std::string&)> write) : write_(std::move(write)) {}
  void Add(std::string_view line);
  std::string Text() const;

 private:
  mutable std::mutex mutex_;
  std::string text_;
  std::function<void(const std::string&)> write_;
};

class ScriptRunner {
 public:
  // A wait step gives up after this long.
  static constexpr std::int64_t kWaitLimitMilliseconds = 30000;
  // A picture is taken this long after its step begins, the program's loop running
  // meanwhile: other programs and the window frames finish drawing what the last step did.
  static constexpr std::int64_t kShotSettleMilliseconds = 300;

  // `shotFolder` receives the pictures (no trailing separator); `separator` joins them.
  // `onEnd` is called once, when the last step has run or a step failed.
  ScriptRunner(TestScript script, ScriptDriver& driver, ScriptReport& report,
               std::string shotFolder, char separator, std::function<void(bool passed)> onEnd);

  // Runs every step that can run now; a waiting step returns until the next tick.
  void Tick();
  bool Ended() const { return ended_; }
  bool Passed() const { return ended_ && !failed_; }
  // The script line of the step running or waiting (0 once all have run).
  int CurrentLine() const;

 private:
  enum class Outcome { Done, NotYet, Failed };
  Outcome RunAction(const ScriptStep& step, std::string& why);
  bool Holds(const Condition& condition, std::string& seen);
  void Fail(int line, std::string_view source, std::string_view why);
  void FailInPrompt(std::string_view why);
  void OnMessageBox(const testing::ScriptedPrompts::MessageBoxCall& call);
  // Reports the prompts asked for since the last look; false after a failure.
  bool LookAtPrompts();
  void End(bool passed);

  TestScript script_;
  ScriptDriver& driver_;
  ScriptReport& report_;
  std::string shotFolder_;
  char separator_;
  std::function<void(bool)> onEnd_;

  std::size_t next_ = 0;
  const ScriptStep* begun_ = nullptr;  // the step begun last: prompts come from it
  std::int64_t stepStart_ = -1;        // when the step at next_ began waiting
  bool ended_ = false;
  bool failed_ = false;

  testing::ScriptedPrompts prompts_;
  // What the prompts had to answer and what was written down of them so far.
  std::size_t fileAnswersQueued_ = 0;
  std::size_t folderAnswersQueued_ = 0;
  std::size_t fileDialogsReported_ = 0;
  std::size_t folderDialogsReported_ = 0;
  std::size_t shellOpensReported_ = 0;
  std::size_t programStartsReported_ = 0;
  std::size_t helpRequestsReported_ = 0;
};

}  // namespace platform::test_mode
