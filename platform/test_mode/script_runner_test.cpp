/*
 * Drives a ScriptRunner against fakes, with no window and no real clock. ScriptRun parses a
 * script, hands its steps to a runner and keeps the driver, the report and the outcome where a
 * test can read them. A test adds dialogs and click handlers to the driver, calls Start, then
 * calls Tick by hand, moving the driver's clock in between where time matters. What the runner did
 * is read from the driver's log, what it said from the report, and how it ended from passed. Click
 * handlers play the program's part, including a modal box that calls Tick again from inside a
 * step.
 */
#include "platform/test_mode/script_runner.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "platform/dialog.h"
#include "platform/dialog_template.h"

namespace platform::test_mode {
namespace {

// A dialog that keeps what it is told: enough for the runner's reading of controls.
class FakeDialog final : public Dialog {
 public:
  explicit FakeDialog(int id) : id_(id) {}
  std::map<int, std::string> texts;
  // An entry here also makes the id a control, whatever the flag says: EnableControl(1013, false)
  // gives a dialog that has control 1013 but on which a click is refused.
  std::map<int, bool> enabled;
  std::map<int, std::vector<std::string>> lists;
  std::map<int, int> checked;
  std::string title;
  bool shown = true;

  int TemplateId() const override { return id_; }
  Dialog* Parent() const override { return nullptr; }
  void SetText(std::string_view text) override { title = text; }
  std::string Text() const override { return title; }
  void Show(bool show) override { shown = show; }
  bool IsShown() const override { return shown; }
  void Update() override {}
  void Move(int, int) override {}
  Rect Geometry() const override { return {}; }
  Rect MapDialogRect(const Rect& du) const override { return du; }
  DialogBaseUnits BaseUnits() const override { return {}; }
  void PostCommand(int, int) override {}
  void End(int) override {}
  bool SetIcon(int) override { return false; }
  void BringToFront() override {}
  // A control exists once one of these three maps knows its id; checked is not consulted, so
  // CheckButton alone does not create one.
  bool HasControl(int id) const override {
    return texts.count(id) != 0 || enabled.count(id) != 0 || lists.count(id) != 0;
  }
  void EnableControl(int id, bool enable) override { enabled[id] = enable; }
  // An id without an entry counts as enabled, so a control made by ListAdd or SetControlText can
  // be clicked without a call to EnableControl. Whether the control exists is a separate question
  // for HasControl.
  bool IsControlEnabled(int id) const override {
    const auto found = enabled.find(id);
    return found == enabled.end() || found->second;
  }
  void SetControlText(int id, std::string_view text) override { texts[id] = text; }
  std::string ControlText(int id) const override {
    const auto found = texts.find(id);
    return found == texts.end() ? std::string() : found->second;
  }
  // Focus is not kept: FocusedControl answers kNoId whatever SetFocus was given, so a test that
  // depends on focus needs a field for it first.
  void SetFocus(int) override {}
  int FocusedControl() const override { return kNoId; }
  void SettleFocus() override {}
  Rect ControlRect(int) const override { return {}; }
  void SetTextColour(int, Colour) override {}
  void SetClickable(int, bool) override {}
  bool SetControlCursor(int, int) override { return false; }
  int TextWidth(std::string_view text) const override { return static_cast<int>(text.size()); }
  void CheckButton(int id, int state) override { checked[id] = state; }
  int IsButtonChecked(int id) const override {
    const auto found = checked.find(id);
    return found == checked.end() ? 0 : found->second;
  }
  void CheckRadioButton(int, int, int) override {}
  int ListCount(int id) const override {
    const auto found = lists.find(id);
    return found == lists.end() ? 0 : static_cast<int>(found->second.size());
  }
  // Returns the new entry's index, which is the count less one: 0 for the first text in a list.
  // The subscript creates the list on first use, and with it the control.
  int ListAdd(int id, std::string_view text) override {
    lists[id].emplace_back(text);
    return ListCount(id) - 1;
  }
  int ListInsert(int, int, std::string_view) override { return -1; }
  bool ListDelete(int, int) override { return false; }
  void ListReset(int id) override { lists[id].clear(); }
  // at() throws for an unknown list or an index outside it, so a read past the last entry shows up
  // as an exception and not as an empty text.
  std::string ListText(int id, int index) const override { return lists.at(id).at(index); }
  void ListSetItemData(int, int, std::int64_t) override {}
  std::int64_t ListItemData(int, int) const override { return 0; }
  void ListSetCaret(int, int, bool) override {}
  int ListCaret(int) const override { return -1; }
  void ListSetHorizontalExtent(int, int) override {}
  int ListHorizontalExtent(int) const override { return 0; }
  int ListSelection(int) const override { return -1; }
  void ListSetSelection(int, int) override {}
  std::vector<int> ListSelectedItems(int) const override { return {}; }
  void ListSelectItem(int, int, bool) override {}
  int ListTopIndex(int) const override { return 0; }
  void ListSetTopIndex(int, int) override {}
  void ProgressSetRange(int, int, int) override {}
  void ProgressSetPosition(int, int) override {}
  int ProgressPosition(int) const override { return 0; }
  std::pair<int, int> ProgressRange(int) const override { return {0, 100}; }
  bool SetImage(int, const Bitmap*) override { return false; }
  bool HasImage(int) const override { return false; }

 private:
  int id_;
};

// Records what the runner did; a click may run a handler (a modal box's loop, say).
class FakeDriver final : public ScriptDriver {
 public:
  std::map<int, std::unique_ptr<FakeDialog>> dialogs;
  // Keyed by template id and control id; a click without a handler here is still logged and still
  // succeeds.
  std::map<std::pair<int, int>, std::function<void()>> onClick;
  std::vector<std::string> done;
  // The clock stands still until a test moves it, so waits and pauses of many seconds take no real
  // time and their limits can be hit to the millisecond.
  std::int64_t now = 0;
  // Template id of the dialog in front, 0 for none. A dialog named here must have been added,
  // because FrontWindowTitle looks it up with at().
  int front = 0;

  // The driver owns the dialog and the returned reference lasts until the id is erased or added
  // again, since a second Add with the same id destroys the first dialog.
  FakeDialog& Add(int id) {
    dialogs[id] = std::make_unique<FakeDialog>(id);
    return *dialogs[id];
  }
  Dialog* FindDialog(int templateId) override {
    const auto found = dialogs.find(templateId);
    return found == dialogs.end() ? nullptr : found->second.get();
  }
  // The click is logged before its handler runs, so whatever the handler logs, nested steps
  // included, comes after it in done. The dialog is not touched once the handler returns, as the
  // handler may have removed it.
  bool Click(Dialog& dialog, int id) override {
    if (!dialog.HasControl(id) || !dialog.IsControlEnabled(id)) {
      return false;
    }
    done.push_back("click " + std::to_string(dialog.TemplateId()) + " " + std::to_string(id));
    if (const auto handler = onClick.find({dialog.TemplateId(), id}); handler != onClick.end()) {
      handler->second();
    }
    return true;
  }
  // SetControlText creates a control that was not there, so typing succeeds even for an id on
  // which Click would return false.
  bool TypeText(Dialog& dialog, int id, std::string_view text) override {
    dialog.SetControlText(id, text);
    done.push_back("type " + std::string(text));
    return true;
  }
  bool SelectListItem(Dialog&, int, int row) override {
    done.push_back("select " + std::to_string(row));
    return true;
  }
  bool PressKey(Dialog& dialog, ScriptKey) override {
    if (!IsInFront(dialog)) {
      return false;
    }
    done.push_back("key");
    return true;
  }
  // Closing is logged and nothing more: the dialog stays in dialogs until a test erases it.
  void RequestClose(Dialog&) override { done.push_back("close"); }
  bool IsInFront(Dialog& dialog) override { return dialog.TemplateId() == front; }
  std::string FrontWindowTitle() override { return front == 0 ? "" : dialogs.at(front)->title; }
  bool SaveScreen(const std::string& path) override {
    done.push_back("shot " + path);
    return true;
  }
  std::int64_t NowMilliseconds() override { return now; }
};

// One script run with its surroundings. The callback given to the runner captures this, so the
// object must stay where it is once Start has been called.
struct ScriptRun {
  FakeDriver driver;
  ScriptReport report{nullptr};
  // Empty until the runner reports an end, so comparing it with true or false also fails for a run
  // that is still going.
  std::optional<bool> passed;
  // Declared last so that it is destroyed first, while the driver and report it was given still
  // exist.
  std::unique_ptr<ScriptRunner> runner;

  void Start(std::string_view text) {
    ScriptError error;
    std::optional<TestScript> script = ParseTestScript(text, &error);
    ASSERT_TRUE(script) << error.message;
    runner = std::make_unique<ScriptRunner>(std::move(*script), driver, report, "shots", '/',
                                            [this](bool ok) { passed = ok; });
  }
  // A plain substring search over the whole report; a pattern with line breaks in it therefore
  // also checks that lines follow one another directly.
  bool Has(std::string_view line) const { return report.Text().find(line) != std::string::npos; }
};

TEST(ScriptRunner, StepsWaitUntilTheirConditionHoldsThenGoOn) {
  ScriptRun run;
  FakeDialog& frame = run.driver.Add(101);
  frame.EnableControl(1014, false);
  frame.EnableControl(1015, true);
  run.Start(
      "click 101 1015\n"
      "wait enabled 101 1014\n"
      "pause 100\n"
      "click 101 1014\n"
      "shot step1\n");
  run.runner->Tick();
  EXPECT_EQ(run.driver.done, (std::vector<std::string>{"click 101 1015"}));
  EXPECT_EQ(run.runner->CurrentLine(), 2);
  // Five seconds are well inside the 30 s a wait may last, so the step must neither pass nor fail
  // yet.
  run.driver.now = 5000;
  run.runner->Tick();
  EXPECT_EQ(run.driver.done.size(), 1u);
  frame.EnableControl(1014, true);
  run.runner->Tick();  // the condition holds; the pause begins
  EXPECT_EQ(run.runner->CurrentLine(), 3);
  // The pause began at 5000, so at 5099 it has 1 ms to go and the second click must not have
  // happened; at 5100 it is over.
  run.driver.now += 99;
  run.runner->Tick();
  EXPECT_EQ(run.driver.done.size(), 1u);
  run.driver.now += 1;
  run.runner->Tick();
  EXPECT_EQ(run.driver.done, (std::vector<std::string>{"click 101 1015", "click 101 1014"}));
  run.driver.now += ScriptRunner::kShotSettleMilliseconds;  // the picture waits for the drawing
  run.runner->Tick();
  EXPECT_EQ(run.driver.done,
            (std::vector<std::string>{"click 101 1015", "click 101 1014", "shot shots/step1.png"}));
  EXPECT_EQ(run.passed, true);
  EXPECT_TRUE(run.Has("line 4: click 101 1014\nline 5: shot step1\npassed\n"));
}

TEST(ScriptRunner, TheTicksOfAModalBoxOpenedByAStepRunTheStepsThatFollow) {
  ScriptRun run;
  run.driver.Add(101).EnableControl(1016, true);
  run.driver.dialogs[101]->EnableControl(1014, true);
  // The About button runs a modal box whose loop ticks until its OK ends it.
  bool aboutOpen = false;
  run.driver.onClick[{101, 1016}] = [&] {
    run.driver.Add(108).EnableControl(1, true);
    aboutOpen = true;
    // Ended is tested too, because a step that fails inside the box would leave aboutOpen true and
    // the loop without an end.
    while (aboutOpen && !run.runner->Ended()) {
      // Time has to move inside the loop, or the shot would wait for its settling time forever.
      run.driver.now += 20;
      run.runner->Tick();
    }
    run.driver.done.push_back("about ended");
    run.driver.dialogs.erase(108);
  };
  run.driver.onClick[{108, 1}] = [&] { aboutOpen = false; };
  run.Start(
      "click 101 1016\n"
      "wait shown 108\n"
      "shot about\n"
      "click 108 1\n"
      "wait hidden 108\n"
      "click 101 1014\n");
  run.runner->Tick();
  EXPECT_EQ(run.driver.done,
            (std::vector<std::string>{"click 101 1016", "shot shots/about.png", "click 108 1",
                                      "about ended", "click 101 1014"}));
  EXPECT_EQ(run.passed, true);
}

// ShowMessageBox is called as the program would call it, with no mention of the runner. Each case
// sits in its own block, so that its runner is gone before the next one is made.
TEST(ScriptRunner, AnswersMessageBoxesFromItsQueueAndFailsOnOneItHasNoAnswerFor) {
  MessageBoxRequest question;
  question.text = "Are you sure?";
  question.caption = "Hrefwise";
  question.buttons = MessageButtons::YesNo;
  {
    ScriptRun run;
    run.driver.Add(101).EnableControl(1014, true);
    std::vector<Answer> answers;
    run.driver.onClick[{101, 1014}] = [&] { answers.push_back(ShowMessageBox(nullptr, question)); };
    // Answers are queued ahead of the clicks that need them and used in order: the first box gets
    // no, the second yes.
    run.Start("answer no\nanswer yes\nclick 101 1014\nclick 101 1014\nexpect asked 2\n");
    run.runner->Tick();
    EXPECT_EQ(answers, (std::vector<Answer>{Answer::No, Answer::Yes}));
    EXPECT_TRUE(run.Has("message box \"Hrefwise\": \"Are you sure?\" -> yes"));
    EXPECT_EQ(run.passed, true);
  }
  {
    ScriptRun unanswered;
    unanswered.driver.Add(101).EnableControl(1014, true);
    unanswered.driver.onClick[{101, 1014}] = [&] {
      // Button 2 of a Yes/No box is No. Without a queued answer the box returns this default, so
      // the handler can go on, while the run is marked as failed.
      question.defaultButton = 2;
      EXPECT_EQ(ShowMessageBox(nullptr, question), Answer::No);  // its default
    };
    // The second click must not appear in done: the box fails the step that opened it, although
    // the click itself succeeded.
    unanswered.Start("click 101 1014\nclick 101 1014\n");
    unanswered.runner->Tick();
    EXPECT_EQ(unanswered.passed, false);
    EXPECT_TRUE(
        unanswered.Has("FAIL line 1: click 101 1014: a message box came with no answer queued"));
    EXPECT_EQ(unanswered.driver.done,
              (std::vector<std::string>{"click 101 1014", "shot shots/failure.png"}));
  }
  {
    ScriptRun wrong;
    wrong.driver.Add(101).EnableControl(1014, true);
    wrong.driver.onClick[{101, 1014}] = [&] { ShowMessageBox(nullptr, question); };
    // The box offers yes and no, so the queued ok is written to the report and then fails the step
    // that opened the box.
    wrong.Start("answer ok\nclick 101 1014\n");
    wrong.runner->Tick();
    EXPECT_EQ(wrong.passed, false);
    EXPECT_TRUE(wrong.Has("-> ok\nFAIL line 2: click 101 1014: the answer queued is not one"));
  }
}

TEST(ScriptRunner, GivesQueuedFilesAndFoldersAndOnlyWritesDownProgramStarts) {
  {
    ScriptRun run;
    run.driver.Add(101).EnableControl(1021, true);
    run.driver.dialogs[101]->EnableControl(1079, true);
    std::vector<std::optional<std::string>> folders;
    std::optional<FileSelection> files;
    // One click opens three choosers in a row: the first takes "/site", the second the queued
    // cancel, which arrives as nullopt, and the third the folder with its file name.
    run.driver.onClick[{101, 1021}] = [&] {
      folders.push_back(BrowseForFolder(nullptr, "Add Folder(s)", ""));
      folders.push_back(BrowseForFolder(nullptr, "Add Folder(s)", ""));
      OpenFileRequest request;
      request.title = "Add File(s)";
      files = OpenFileDialog(nullptr, request);
    };
    run.driver.onClick[{101, 1079}] = [&] {
      // The program is told that the start succeeded although it was merely recorded; "expect
      // started" counts these records, 0 before this click and 1 after it.
      EXPECT_TRUE(StartProgram("C:\\Reverto\\Reverto.exe"));
    };
    run.Start(
        "folder \"/site\"\nfolder cancel\nfile \"/site/img\" \"a.gif\"\nclick 101 1021\n"
        "expect started 0\nclick 101 1079\nexpect started 1\n");
    run.runner->Tick();
    EXPECT_EQ(folders, (std::vector<std::optional<std::string>>{"/site", std::nullopt}));
    ASSERT_TRUE(files);
    EXPECT_EQ(files->folder, "/site/img");
    EXPECT_EQ(files->names, std::vector<std::string>{"a.gif"});
    EXPECT_TRUE(run.Has("open-file dialog \"Add File(s)\"\n"));
    EXPECT_TRUE(run.Has("folder browser \"Add Folder(s)\"\nfolder browser \"Add Folder(s)\"\n"));
    EXPECT_TRUE(
        run.Has("program start (not done in the test mode): \"C:\\\\Reverto\\\\Reverto.exe\""));
    EXPECT_EQ(run.passed, true) << run.report.Text();
  }
  {
    ScriptRun unanswered;
    unanswered.driver.Add(101).EnableControl(1021, true);
    unanswered.driver.onClick[{101, 1021}] = [&] {
      // An unanswered browser looks to the program like a cancelled one; the failure is seen in
      // the report and in passed.
      EXPECT_EQ(BrowseForFolder(nullptr, "Add Folder(s)", ""), std::nullopt);
    };
    unanswered.Start("click 101 1021\nclick 101 1021\n");
    unanswered.runner->Tick();
    EXPECT_EQ(unanswered.passed, false);
    EXPECT_TRUE(
        unanswered.Has("FAIL line 1: click 101 1021: a folder browser came with no answer"));
  }
}

TEST(ScriptRunner, FollowsAListThatALongJobFillsAndWritesItsEntriesIntoTheReport) {
  ScriptRun run;
  FakeDialog& page = run.driver.Add(107);
  page.ListAdd(1027, "Processing \"a.htm\"");
  // With two entries the first three steps hold together: 2 is above 1 and below 3, and the last
  // entry begins with the given text. The line break inside that entry is reported as a backslash
  // and an n, which keeps each entry on one line.
  run.Start(
      "wait count-above 107 1027 1\n"
      "expect count-below 107 1027 3\n"
      "expect last 107 1027 \"Processing \\\"b\"\n"
      "list 107 1027\n");
  run.runner->Tick();
  EXPECT_EQ(run.runner->CurrentLine(), 1);  // one entry is not more than one
  page.ListAdd(1027, "Processing \"b.htm\"\nsecond line");
  run.runner->Tick();
  EXPECT_EQ(run.passed, true) << run.report.Text();
  EXPECT_TRUE(
      run.Has("line 4: list 107 1027\nlist 107 1027: 2 entries\n| Processing \"a.htm\"\n"
              "| Processing \"b.htm\"\\nsecond line\npassed\n"))
      << run.report.Text();
}

TEST(ScriptRunner, AFailedStepEndsTheRunWithItsLineAPictureAndWhatWasSeen) {
  struct Case {
    std::string_view script;
    std::string_view report;
  };
  const Case cases[] = {
      {"click 102 1", "FAIL line 1: click 102 1: no dialog 102"},
      {"click 101 1013", "FAIL line 1: click 101 1013: no shown, enabled control 1013 to click"},
      {"expect title 101 \"Hrefwise - Step 2\"",
       "FAIL line 1: expect title 101 \"Hrefwise - Step 2\": the title is \"Hrefwise - Step 1\""},
      {"expect count 101 1019 2", "holds 1 entries"},
      {"expect text 101 1035 \"Done\"", "control 1035 shows \"Scanning\""},
      {"expect front 101", "the window in front is \"\""},
      {"key 101 enter",
       "FAIL line 1: key 101 enter: the key cannot reach the dialog: the window in front is \"\""},
      {"select 101 1019 \"Z:\"", "none of the 1 entries begins so"},
      {"expect entry 101 1019 \"/site/a\"", "none of the 1 entries of control 1019 begins so"},
      {"expect count-above 101 1019 1", "control 1019 holds 1 entries"},
      {"expect count-below 101 1019 1", "control 1019 holds 1 entries"},
      {"expect last 101 1019 \"/site/b\"", "the last entry of control 1019 is \"/site/index.htm\""},
      {"expect last 101 1027 \"/site\"", "no control 1027"},
      {"list 101 1027", "FAIL line 1: list 101 1027: no control 1027"},
      {"\n\nwait shown 108", "FAIL line 3: wait shown 108: still not so after 30 s; no dialog 108"},
  };
  for (const Case& c : cases) {
    ScriptRun run;
    // The frame has a disabled control 1013, a list 1019 with one entry and a text 1035. It has no
    // control 1027, and no window is in front.
    FakeDialog& frame = run.driver.Add(101);
    frame.title = "Hrefwise - Step 1";
    frame.EnableControl(1013, false);
    frame.ListAdd(1019, "/site/index.htm");
    frame.SetControlText(1035, "Scanning");
    // The added click would succeed, as 1019 exists and counts as enabled, so its absence from
    // done proves that the run stopped at the failed step.
    run.Start(std::string(c.script) + "\nclick 101 1019\n");
    run.runner->Tick();
    // The wait case needs this second Tick at its limit. The others have already failed, and for
    // them it checks that an ended run takes no second picture.
    run.driver.now = ScriptRunner::kWaitLimitMilliseconds;
    run.runner->Tick();
    EXPECT_EQ(run.passed, false) << c.script;
    EXPECT_TRUE(run.Has(c.report)) << c.script << "\n" << run.report.Text();
    EXPECT_TRUE(run.Has("\nfailed\n")) << c.script;
    EXPECT_EQ(run.driver.done, std::vector<std::string>{"shot shots/failure.png"}) << c.script;
  }
}

}  // namespace
}  // namespace platform::test_mode
