/*
 * Runs a test script step by step from Tick, which the program's message loops call again and
 * again. A step either waits for a time or a condition, or goes to RunAction, which queues answers
 * for prompts or acts on a dialog through the driver. Tick may be entered again while an action is
 * still running, so progress lives in members and is moved on before the action starts.
 * LookAtPrompts, called around the steps, reports what the program asked for and stops the run on
 * an unanswered file or folder dialog; message boxes are checked as they come. The first failure
 * or the end of the script closes the report and calls onEnd_.
 */
#include "platform/test_mode/script_runner.h"

#include <chrono>

#include "platform/dialog.h"

namespace platform::test_mode {
namespace {

// Line breaks become the two characters \n, so that quoted text cannot start a report line of its
// own; quotes and backslashes get a backslash so that the end of the text stays clear.
std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else {
      if (c == '"' || c == '\\') {
        out += '\\';
      }
      out += c;
    }
  }
  return out + "\"";
}

std::string_view AnswerName(Answer answer) {
  switch (answer) {
    case Answer::Ok:
      return "ok";
    case Answer::Cancel:
      return "cancel";
    case Answer::Yes:
      return "yes";
    case Answer::No:
      return "no";
  }
  return "?";
}

// An answer must be a button the box really has: a queued cancel fits an OkCancel box but neither
// an Ok nor a YesNo one.
bool Fits(MessageButtons buttons, Answer answer) {
  switch (buttons) {
    case MessageButtons::Ok:
      return answer == Answer::Ok;
    case MessageButtons::OkCancel:
      return answer == Answer::Ok || answer == Answer::Cancel;
    case MessageButtons::YesNo:
      return answer == Answer::Yes || answer == Answer::No;
  }
  return false;
}

}  // namespace

// The steady clock does not jump when the system time is set, so waits keep their length.
std::int64_t ScriptDriver::NowMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void ScriptReport::Add(std::string_view line) {
  std::string whole;
  {
    std::lock_guard lock(mutex_);
    text_ += line;
    text_ += '\n';
    whole = text_;
    // Called with the mutex held, so that writes from two threads cannot overtake each other and
    // leave an older report on top. write_ must therefore not call Add or Text of this report,
    // which would lock the same mutex again.
    if (write_) {
      write_(whole);
    }
  }
}

std::string ScriptReport::Text() const {
  std::lock_guard lock(mutex_);
  return text_;
}

// Driver and report are held by reference and must outlive the runner. The callback set below
// captures this, so the runner must stay at its address.
ScriptRunner::ScriptRunner(TestScript script, ScriptDriver& driver, ScriptReport& report,
                           std::string shotFolder, char separator,
                           std::function<void(bool passed)> onEnd)
    : script_(std::move(script)),
      driver_(driver),
      report_(report),
      shotFolder_(std::move(shotFolder)),
      separator_(separator),
      onEnd_(std::move(onEnd)) {
  prompts_.onMessageBox = [this](const testing::ScriptedPrompts::MessageBoxCall& call) {
    OnMessageBox(call);
  };
  // The test mode never starts a program or opens the shell; it tells that it would have.
  prompts_.programStartSucceeds = true;
  prompts_.shellOpenSucceeds = true;
}

// next_ moves on before an action runs, so while an action is still inside a modal dialog this
// gives the line of the step after it.
int ScriptRunner::CurrentLine() const {
  return next_ < script_.steps.size() ? script_.steps[next_].line : 0;
}

void ScriptRunner::Tick() {
  // Re-entered from the message loop of a modal dialog that a step opened: that call
  // goes on with the steps after it, read afresh from next_ on every round.
  while (!ended_ && next_ < script_.steps.size()) {
    // Prompts may have come since the last tick, so they are reported, and a missing answer found,
    // before another step begins.
    if (!LookAtPrompts()) {
      return;
    }
    const std::size_t index = next_;
    const ScriptStep& step = script_.steps[index];
    const std::int64_t now = driver_.NowMilliseconds();
    // -1 means that the step has not been looked at yet; its time counts from the first tick that
    // reaches it, not from the end of the step before.
    if (stepStart_ < 0) {
      stepStart_ = now;
    }
    // Neither blocks: the tick returns and a later one looks at the clock again, so the program
    // goes on drawing meanwhile.
    if (step.kind == StepKind::Pause || step.kind == StepKind::Shot) {
      if (now - stepStart_ <
          (step.kind == StepKind::Pause ? step.number : kShotSettleMilliseconds)) {
        return;
      }
    } else if (step.kind == StepKind::Wait || step.kind == StepKind::Expect) {
      std::string seen;
      // An Expect gets one look and fails at once, a Wait is looked at again on each tick. The
      // condition is tested before the limit, so one that has come true by a tick after 31 s still
      // passes.
      if (!Holds(step.condition, seen)) {
        if (step.kind == StepKind::Wait && now - stepStart_ < kWaitLimitMilliseconds) {
          return;
        }
        // The 30 s in the text repeats kWaitLimitMilliseconds and must be changed along with it.
        Fail(step.line, step.source,
             step.kind == StepKind::Wait ? "still not so after 30 s; " + seen : seen);
        return;
      }
    }
    report_.Add("line " + std::to_string(step.line) + ": " + step.source);
    begun_ = &step;
    // Must come before RunAction: if the step opens a modal dialog, the ticks inside it start from
    // next_ and would otherwise run the same step again. With a click at index 3 and two steps run
    // inside its dialog, next_ is 6 when the click returns.
    next_ = index + 1;
    // Cleared for the next step, which may begin in a nested tick before this call gets further.
    stepStart_ = -1;
    if (step.kind == StepKind::Pause || step.kind == StepKind::Wait ||
        step.kind == StepKind::Expect) {
      continue;
    }
    std::string why;
    // The run may have ended in a nested tick by the time this returns; Fail then does nothing,
    // and LookAtPrompts below answers false.
    if (RunAction(step, why) == Outcome::Failed) {
      Fail(step.line, step.source, why);
      return;
    }
    if (!LookAtPrompts()) {
      return;
    }
  }
  // Also reached by a nested tick, so a script can pass while the action that opened the dialog
  // has not returned yet. The prompts are looked at once more, because the last step may have
  // brought one up.
  if (!ended_ && next_ == script_.steps.size() && LookAtPrompts()) {
    End(true);
  }
}

// The first switch takes the steps that need no dialog; the others look theirs up afresh by
// template id, as a dialog found for an earlier step may be gone. On failure `why` holds the
// reason for the report.
ScriptRunner::Outcome ScriptRunner::RunAction(const ScriptStep& step, std::string& why) {
  switch (step.kind) {
    case StepKind::Answer:
      prompts_.messageBoxAnswers.push_back(step.answer);
      return Outcome::Done;
    case StepKind::Folder:
      prompts_.folderAnswers.push_back(step.cancel ? std::nullopt
                                                   : std::optional<std::string>(step.text));
      // Counts the answers ever queued. The queue itself shrinks as prompts take from it, and
      // LookAtPrompts needs the difference.
      ++folderAnswersQueued_;
      return Outcome::Done;
    case StepKind::Files:
      prompts_.fileAnswers.push_back(
          step.cancel ? std::nullopt : std::optional<FileSelection>({step.text, step.names}));
      ++fileAnswersQueued_;
      return Outcome::Done;
    case StepKind::Shot:
      // A folder "shots", the separator '/' and the text "main" give "shots/main.png".
      if (!driver_.SaveScreen(shotFolder_ + separator_ + step.text + ".png")) {
        why = "the picture could not be saved";
        return Outcome::Failed;
      }
      return Outcome::Done;
    default:
      break;
  }
  Dialog* dialog = driver_.FindDialog(step.dialog);
  if (dialog == nullptr) {
    why = "no dialog " + std::to_string(step.dialog);
    return Outcome::Failed;
  }
  switch (step.kind) {
    case StepKind::Click:
      if (!driver_.Click(*dialog, step.control)) {
        why = "no shown, enabled control " + std::to_string(step.control) + " to click";
        return Outcome::Failed;
      }
      return Outcome::Done;
    case StepKind::Type:
      if (!driver_.TypeText(*dialog, step.control, step.text)) {
        why = "no shown, enabled control " + std::to_string(step.control) + " to type into";
        return Outcome::Failed;
      }
      return Outcome::Done;
    case StepKind::Select: {
      const int count = dialog->ListCount(step.control);
      for (int row = 0; row < count; ++row) {
        // Only the first entry that begins with the text is tried; an empty text takes row 0. If
        // that entry cannot be selected, later matches are not looked at.
        if (dialog->ListText(step.control, row).starts_with(step.text)) {
          if (driver_.SelectListItem(*dialog, step.control, row)) {
            return Outcome::Done;
          }
          why = "entry " + std::to_string(row) + " could not be selected";
          return Outcome::Failed;
        }
      }
      why = "none of the " + std::to_string(count) + " entries begins so";
      return Outcome::Failed;
    }
    case StepKind::Key:
      if (!driver_.PressKey(*dialog, step.key)) {
        why = "the key cannot reach the dialog: the window in front is " +
              Quote(driver_.FrontWindowTitle());
        return Outcome::Failed;
      }
      return Outcome::Done;
    case StepKind::Close:
      driver_.RequestClose(*dialog);
      return Outcome::Done;
    case StepKind::List: {
      // A missing control is a failure, whereas an empty list is reported with 0 entries.
      if (!dialog->HasControl(step.control)) {
        why = "no control " + std::to_string(step.control);
        return Outcome::Failed;
      }
      // One addition to the report: it is written whole after each.
      const int count = dialog->ListCount(step.control);
      std::string entries = "list " + std::to_string(step.dialog) + " " +
                            std::to_string(step.control) + ": " + std::to_string(count) +
                            " entries";
      for (int row = 0; row < count; ++row) {
        entries += "\n| ";
        // An entry's own line break (a POSIX file name may hold one) would start a
        // report line of its own.
        for (const char c : dialog->ListText(step.control, row)) {
          entries += c == '\n' ? std::string_view("\\n") : std::string_view(&c, 1);
        }
      }
      report_.Add(entries);
      return Outcome::Done;
    }
    default:
      return Outcome::Done;
  }
}

// Tests a condition once without waiting and puts what was found into `seen`, which Tick uses only
// when the answer is false.
bool ScriptRunner::Holds(const Condition& condition, std::string& seen) {
  switch (condition.kind) {
    case ConditionKind::Started: {
      // The total since the run began, compared for equality: a wait for 2 does not hold once a
      // third start has been asked for.
      const auto started = static_cast<std::int64_t>(prompts_.programStarts.size());
      seen = std::to_string(started) + " program start(s) asked for";
      return started == condition.number;
    }
    case ConditionKind::Asked: {
      const auto asked = static_cast<std::int64_t>(prompts_.messageBoxes.size());
      seen = std::to_string(asked) + " message box(es) shown";
      return asked == condition.number;
    }
    default:
      break;
  }
  Dialog* dialog = driver_.FindDialog(condition.dialog);
  // Comes before the null check because a dialog that does not exist counts as hidden; for the
  // other dialog conditions it is a failure.
  if (condition.kind == ConditionKind::Hidden) {
    seen = "dialog " + std::to_string(condition.dialog) + " is shown";
    return dialog == nullptr || !dialog->IsShown();
  }
  if (dialog == nullptr) {
    seen = "no dialog " + std::to_string(condition.dialog);
    return false;
  }
  // A missing control makes the control conditions false, Disabled included, so a wrong id cannot
  // pass as a disabled control.
  const bool control = dialog->HasControl(condition.control);
  const std::string controlName = "control " + std::to_string(condition.control);
  switch (condition.kind) {
    case ConditionKind::Shown:
      seen = "the dialog is hidden";
      return dialog->IsShown();
    case ConditionKind::Front:
      seen = "the window in front is " + Quote(driver_.FrontWindowTitle());
      return driver_.IsInFront(*dialog);
    case ConditionKind::Behind:
      seen = "the dialog is in front (" + Quote(driver_.FrontWindowTitle()) + ")";
      return !driver_.IsInFront(*dialog);
    case ConditionKind::Title:
      seen = "the title is " + Quote(dialog->Text());
      return dialog->Text() == condition.text;
    case ConditionKind::Text:
    case ConditionKind::TextBegins: {
      const std::string text = dialog->ControlText(condition.control);
      seen = control ? controlName + " shows " + Quote(text) : "no " + controlName;
      return control && (condition.kind == ConditionKind::Text ? text == condition.text
                                                               : text.starts_with(condition.text));
    }
    case ConditionKind::Enabled:
    case ConditionKind::Disabled: {
      const bool enabled = dialog->IsControlEnabled(condition.control);
      seen =
          control ? controlName + (enabled ? " is enabled" : " is disabled") : "no " + controlName;
      return control && enabled == (condition.kind == ConditionKind::Enabled);
    }
    case ConditionKind::Checked:
      seen = control ? controlName + " is not checked" : "no " + controlName;
      return control && dialog->IsButtonChecked(condition.control) == 1;
    case ConditionKind::Count:
    case ConditionKind::CountAbove:
    case ConditionKind::CountBelow: {
      const int count = dialog->ListCount(condition.control);
      seen = control ? controlName + " holds " + std::to_string(count) + " entries"
                     : "no " + controlName;
      // All three comparisons are strict about the number: a list of 5 is above 4 and below 6, but
      // neither above nor below 5.
      const bool holds = condition.kind == ConditionKind::Count        ? count == condition.number
                         : condition.kind == ConditionKind::CountAbove ? count > condition.number
                                                                       : count < condition.number;
      return control && holds;
    }
    case ConditionKind::LastEntry: {
      const int count = dialog->ListCount(condition.control);
      const std::string last = count > 0 ? dialog->ListText(condition.control, count - 1) : "";
      seen = !control     ? "no " + controlName
             : count == 0 ? controlName + " is empty"
                          : "the last entry of " + controlName + " is " + Quote(last);
      // The test for a count above 0 keeps an empty list from matching an empty text.
      return control && count > 0 && last.starts_with(condition.text);
    }
    case ConditionKind::Entry: {
      const int count = dialog->ListCount(condition.control);
      seen = control ? "none of the " + std::to_string(count) + " entries of " + controlName +
                           " begins so"
                     : "no " + controlName;
      // Any row may match, and an empty text matches as soon as the list has one entry.
      for (int row = 0; row < count; ++row) {
        if (dialog->ListText(condition.control, row).starts_with(condition.text)) {
          return true;
        }
      }
      return false;
    }
    default:
      return false;
  }
}

void ScriptRunner::Fail(int line, std::string_view source, std::string_view why) {
  // Only the first failure counts; later ones, from outer calls still unwinding, must not add
  // lines after the closing "failed".
  if (ended_) {
    return;
  }
  report_.Add("FAIL line " + std::to_string(line) + ": " + std::string(source) + ": " +
              std::string(why));
  ended_ = true;  // before the picture: nothing runs meanwhile
  // The result is ignored: a picture that cannot be saved does not change the outcome, and the
  // reason is already in the report.
  driver_.SaveScreen(shotFolder_ + separator_ + "failure.png");
  failed_ = true;
  End(false);
}

void ScriptRunner::FailInPrompt(std::string_view why) {
  if (begun_ == nullptr) {
    Fail(0, "", why);
  } else {
    Fail(begun_->line, begun_->source, why);
  }
}

void ScriptRunner::End(bool passed) {
  ended_ = true;
  failed_ = !passed;
  report_.Add(passed ? "passed" : "failed");
  if (onEnd_) {
    // Called after the last report line. Outer calls of Tick or the code that showed a message box
    // may still be running and will use the members again, so the callback must not destroy the
    // runner.
    onEnd_(passed);
  }
}

// Runs while the program is asking, before it gets its answer. The queue's front is only read
// here, not removed.
void ScriptRunner::OnMessageBox(const testing::ScriptedPrompts::MessageBoxCall& call) {
  std::string shown = "message box " + Quote(call.caption) + ": " + Quote(call.text) + " -> ";
  if (prompts_.messageBoxAnswers.empty()) {
    report_.Add(shown + "its default button");
    FailInPrompt("a message box came with no answer queued");
    return;
  }
  const Answer answer = prompts_.messageBoxAnswers.front();
  report_.Add(shown + std::string(AnswerName(answer)));
  // The report already names the box and the answer, so the failure line that follows can be
  // understood from them.
  if (!Fits(call.buttons, answer)) {
    FailInPrompt("the answer queued is not one of the box's buttons");
  }
}

// Each counter is the index of the first entry not yet reported, so every prompt is written down
// once however often this runs. Entries are grouped by kind, so their order in the report need not
// be the order in which they came.
bool ScriptRunner::LookAtPrompts() {
  for (; fileDialogsReported_ < prompts_.fileDialogs.size(); ++fileDialogsReported_) {
    report_.Add("open-file dialog " + Quote(prompts_.fileDialogs[fileDialogsReported_].title));
  }
  for (; folderDialogsReported_ < prompts_.folderDialogs.size(); ++folderDialogsReported_) {
    report_.Add("folder browser " + Quote(prompts_.folderDialogs[folderDialogsReported_].title));
  }
  for (; shellOpensReported_ < prompts_.shellOpens.size(); ++shellOpensReported_) {
    report_.Add("shell open (not done in the test mode): " +
                Quote(prompts_.shellOpens[shellOpensReported_]));
  }
  for (; programStartsReported_ < prompts_.programStarts.size(); ++programStartsReported_) {
    report_.Add("program start (not done in the test mode): " +
                Quote(prompts_.programStarts[programStartsReported_]));
  }
  for (; helpRequestsReported_ < prompts_.helpRequests.size(); ++helpRequestsReported_) {
    report_.Add("help (not shown in the test mode): " +
                Quote(prompts_.helpRequests[helpRequestsReported_]));
  }
  // A dialog that came with its queue empty was cancelled: the script did not say so.
  if (prompts_.fileDialogs.size() > fileAnswersQueued_ - prompts_.fileAnswers.size()) {
    FailInPrompt("an open-file dialog came with no answer queued");
    return false;
  }
  if (prompts_.folderDialogs.size() > folderAnswersQueued_ - prompts_.folderAnswers.size()) {
    FailInPrompt("a folder browser came with no answer queued");
    return false;
  }
  // Also false when OnMessageBox has ended the run since the last look, which stops the calling
  // Tick.
  return !ended_;
}

}  // namespace platform::test_mode
