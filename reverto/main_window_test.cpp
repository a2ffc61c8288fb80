/*
 * Drives the real window by typing, clicking and pressing keys from a callback, while scripted
 * prompts answer its dialogs and record them. Afterwards the tests compare the site's files, the
 * recorded boxes and the cursor noted at each box with what the run should leave. Answers are
 * listed in the order the boxes appear, so a confirmed run needs two: Yes for the question and Ok
 * for the report. Wrapping file systems count calls, watch the cursor or make a chosen operation
 * fail. Loops over several cases share one fixture, so each pass resets the records it is going to
 * check.
 */
#include "reverto/main_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/ui.h"
#include "reverto/backup_messages.h"
#include "reverto/main_window_test_fixture.h"
#include "reverto/resources/main_dialog.h"
#include "shared/fs/fault_injecting_file_system.h"

namespace reverto {
namespace {

using namespace reverto::resources;
using platform::Answer;
using platform::MessageButtons;
using platform::MessageIcon;
using platform::testing::Click;
using platform::testing::IsWaitCursorShown;
using platform::testing::ScriptedPrompts;
using platform::testing::TypeText;
using shared::fs::FaultInjectingFileSystem;
using shared::fs::Operation;
using shared::fs::RealFileSystem;
using shared::fs::TempTree;
using testing::CursorWatchingFileSystem;
using testing::MainWindowTest;

// Checks what Initialise sets (title, extension, boxes, banner) together with what the template
// alone supplies, such as the button labels.
TEST_F(MainWindowTest, StartsWithItsTitleDefaultsAndBanner) {
  const int exitCode = RunWindow(RealFileSystem(), [](platform::Dialog& window) {
    EXPECT_EQ(window.TemplateId(), kMainDialogId);
    EXPECT_EQ(window.Text(), "Reverto");
    EXPECT_TRUE(window.IsShown());
    EXPECT_EQ(window.ControlText(kFolderEdit), "");
    EXPECT_EQ(window.ControlText(kExtensionEdit), "bak");
    EXPECT_EQ(window.IsButtonChecked(kSubfoldersCheck), 1);
    EXPECT_EQ(window.IsButtonChecked(kRestoreRadio), 1);
    EXPECT_EQ(window.IsButtonChecked(kDeleteRadio), 0);
    EXPECT_TRUE(window.HasImage(kBannerPicture));
    // The texts are compared with their ampersands, which mark the access keys, so a lost or moved
    // key fails here too.
    for (const auto& [id, text] :
         std::map<int, std::string>{{kBrowseButton, "&Browse..."},
                                    {kSubfoldersCheck, "Include &subfolders"},
                                    {kRestoreRadio, "&Restore backups"},
                                    {kDeleteRadio, "&Delete backups"},
                                    {kAboutButton, "&About..."},
                                    {kProcessButton, "&Process"},
                                    {kExitButton, "E&xit"}}) {
      EXPECT_EQ(window.ControlText(id), text) << id;
    }
  });
  EXPECT_EQ(exitCode, 0);
  // Opening and leaving the window must not raise a box.
  EXPECT_TRUE(prompts_.messageBoxes.empty());
}

// The three cases stop Process at two points: an empty field returns before the question, and a
// typed folder gets as far as the answer No. The site is not rebuilt between them, since each must
// leave it exactly as kSite.
TEST_F(MainWindowTest, ProcessWithoutAFolderOrAnsweredNoTouchesNothing) {
  struct Case {
    const char* what;
    bool typeFolder;
    bool pressEnter;  // Process is the default button
    std::size_t questions;
  };
  for (const Case c :
       {Case{"empty folder field", false, false, 0}, Case{"answered No", true, false, 1},
        Case{"Enter, answered No", true, true, 1}}) {
    // The recorded boxes pile up over the cases; without clearing, the second case's question
    // would not be at index 0.
    prompts_.messageBoxes.clear();
    prompts_.messageBoxAnswers = {Answer::No};
    FaultInjectingFileSystem fs(RealFileSystem());
    RunWindow(fs, [&](platform::Dialog& window) {
      if (c.typeFolder) {
        TypeText(window, kFolderEdit, site_);
      }
      Click(window, kDeleteRadio);  // the most harmful choice, to be sure nothing ran
      if (c.pressEnter) {
        // Focus goes to an edit field first, so that Enter falls to the default button and not to
        // a button that has the focus.
        window.SetFocus(kExtensionEdit);
        platform::testing::PressKey(window, platform::testing::Key::Enter);
      } else {
        Click(window, kProcessButton);
      }
      EXPECT_FALSE(IsWaitCursorShown()) << c.what;
    });
    EXPECT_EQ(Files(), kSite) << c.what;
    // At most the look at whether the folder is there; no walk.
    EXPECT_EQ(fs.Calls().size(), fs.CallsOf(Operation::Examine).size()) << c.what;
    // The empty field returns before the folder check, so it makes no call; the other cases may
    // make one.
    EXPECT_LE(fs.Calls().size(), 1u) << c.what;
    ASSERT_EQ(prompts_.messageBoxes.size(), c.questions) << c.what;
    if (c.questions == 1) {
      const ScriptedPrompts::MessageBoxCall& question = prompts_.messageBoxes[0];
      EXPECT_EQ(question.text, kProcessQuestion);
      EXPECT_EQ(question.caption, "Reverto");
      EXPECT_EQ(question.buttons, MessageButtons::YesNo);
      EXPECT_EQ(question.icon, MessageIcon::Question);
      EXPECT_EQ(question.ownerTemplateId, kMainDialogId);
    }
  }
}

// Runs Process twice in one window, which shows that the first run neither closes it nor clears
// its fields.
TEST_F(MainWindowTest, ARunReportsItsCountUnderTheWaitCursorAndTheWindowStaysForMore) {
  // Two pairs of question and report, one for each run.
  prompts_.messageBoxAnswers = {Answer::Yes, Answer::Ok, Answer::Yes, Answer::Ok};
  CursorWatchingFileSystem fs(RealFileSystem());
  RunWindow(fs, [&](platform::Dialog& window) {
    TypeText(window, kFolderEdit, site_);
    Click(window, kProcessButton);
    // The second run finds the fields as the first left them, and nothing left to do.
    EXPECT_EQ(window.ControlText(kFolderEdit), site_);
    EXPECT_EQ(window.ControlText(kExtensionEdit), "bak");
    Click(window, kProcessButton);
    EXPECT_FALSE(IsWaitCursorShown());
  });
  // Restoring moves each backup over its file, so five files become three: "old page" replaces
  // "repaired page", and style.css appears although it was not there before. Its backup ends in
  // .BAK, so the match with "bak" ignores case.
  EXPECT_EQ(Files(), (std::map<std::string, std::string>{{"page.htm", "old page"},
                                                         {"style.css", "old style"},
                                                         {"sub/deep.htm", "old deep"}}));
  // The cursor flag starts as true and would pass with no listing at all; this count proves that
  // the walk did list folders.
  EXPECT_GT(fs.listings, 0);
  EXPECT_TRUE(fs.waitCursorEveryTime);
  ASSERT_EQ(prompts_.messageBoxes.size(), 4u);
  // Boxes 0 and 2 are the questions, so the reports stand at 1 and 3.
  for (const std::size_t report : {1u, 3u}) {
    const ScriptedPrompts::MessageBoxCall& box = prompts_.messageBoxes[report];
    EXPECT_EQ(box.caption, "Reverto");
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    EXPECT_EQ(box.icon, MessageIcon::Information);
    EXPECT_EQ(box.ownerTemplateId, kMainDialogId);
  }
  EXPECT_EQ(prompts_.messageBoxes[1].text, "3 backup file(s) processed successfully");
  EXPECT_EQ(prompts_.messageBoxes[3].text, "0 backup file(s) processed successfully");
  // The arrow is back before the count is shown.
  EXPECT_EQ(waitCursorAtBox_, (std::vector<bool>{false, false, false, false}));
}

// Each case starts from the window's defaults, Restore with subfolders included, and changes only
// what it names. One click on the subfolder box therefore clears it.
TEST_F(MainWindowTest, TheFieldsDecideWhatTheRunDoes) {
  struct Case {
    const char* what;
    std::function<void(platform::Dialog&)> set;
    std::map<std::string, std::string> after;
    const char* report;
  };
  // Deleting at the top level removes page.htm.bak and style.css.BAK, a count of 2, and leaves sub
  // alone; style.css is missing afterwards because it never had a repaired copy. With "css"
  // nothing matches, as style.css.BAK ends in BAK, so the site stays whole and the count is 0.
  const Case cases[] = {
      {"delete, this folder only",
       [](platform::Dialog& w) {
         Click(w, kDeleteRadio);
         Click(w, kSubfoldersCheck);
       },
       {{"page.htm", "repaired page"},
        {"sub/deep.htm", "repaired deep"},
        {"sub/deep.htm.bak", "old deep"}},
       "2 backup file(s) processed successfully"},
      {"another extension", [](platform::Dialog& w) { TypeText(w, kExtensionEdit, "css"); }, kSite,
       "0 backup file(s) processed successfully"},
      {"restore, this folder only",
       [](platform::Dialog& w) { Click(w, kSubfoldersCheck); },
       {{"page.htm", "old page"},
        {"style.css", "old style"},
        {"sub/deep.htm", "repaired deep"},
        {"sub/deep.htm.bak", "old deep"}},
       "2 backup file(s) processed successfully"},
  };
  for (const Case& c : cases) {
    // The delete and restore cases change the files, so each case needs a site of its own.
    FreshSite();
    prompts_.messageBoxes.clear();
    prompts_.messageBoxAnswers = {Answer::Yes, Answer::Ok};
    RunWindow(RealFileSystem(), [&](platform::Dialog& window) {
      TypeText(window, kFolderEdit, site_);
      c.set(window);
      Click(window, kProcessButton);
    });
    EXPECT_EQ(Files(), c.after) << c.what;
    ASSERT_EQ(prompts_.messageBoxes.size(), 2u) << c.what;
    EXPECT_EQ(prompts_.messageBoxes[1].text, c.report) << c.what;
  }
}

// Covers a path that does not exist and one that names a file; both must be refused as folders.
TEST_F(MainWindowTest, AFolderThatIsNotThereIsWarnedOfBeforeTheQuestionAndNothingIsDone) {
  const std::map<std::string, std::string> before = Files();
  for (const std::string& folder : {tree_->Path("no such folder"), site_ + "/page.htm"}) {
    prompts_.messageBoxes.clear();
    // One answer is enough, since the warning is the only box.
    prompts_.messageBoxAnswers = {Answer::Ok};
    RunWindow(RealFileSystem(), [&](platform::Dialog& window) {
      TypeText(window, kFolderEdit, folder);
      Click(window, kProcessButton);
    });
    ASSERT_EQ(prompts_.messageBoxes.size(), 1u) << folder;  // no question, no count
    EXPECT_EQ(prompts_.messageBoxes[0].text, "The folder does not exist:\n" + folder);
    EXPECT_EQ(prompts_.messageBoxes[0].caption, "Reverto");
    EXPECT_EQ(prompts_.messageBoxes[0].icon, MessageIcon::Warning);
    EXPECT_EQ(Files(), before) << folder;
  }
}

// Breaks one step of the walk at a time, a listing and then a move, and expects the same kind of
// report from both: the error text, the number of failures and the path that failed.
TEST_F(MainWindowTest, AFailedRunShowsTheErrorUnderTheWaitCursorAndNoCount) {
  struct Case {
    const char* what;
    Operation operation;
    const char* path;  // below the site
  };
  for (const Case& c : {Case{"an unlistable subfolder", Operation::ListFolder, "/sub"},
                        Case{"a failed move", Operation::Rename, "/page.htm.bak"}}) {
    FreshSite();
    prompts_.messageBoxes.clear();
    // The fixture appends to this list at every box; left uncleared, the second case would find
    // four entries where it expects two.
    waitCursorAtBox_.clear();
    prompts_.messageBoxAnswers = {Answer::Yes, Answer::Ok};
    FaultInjectingFileSystem fs(RealFileSystem());
    // Must come after FreshSite, because Below builds the path from site_, which FreshSite sets
    // anew.
    fs.FailPath(c.operation, Below(c.path));
    RunWindow(fs, [&](platform::Dialog& window) {
      TypeText(window, kFolderEdit, site_);
      Click(window, kProcessButton);
      EXPECT_FALSE(IsWaitCursorShown()) << c.what;
    });
    ASSERT_EQ(prompts_.messageBoxes.size(), 2u) << c.what;
    const ScriptedPrompts::MessageBoxCall& error = prompts_.messageBoxes[1];
    EXPECT_EQ(error.text, std::string(kSeriousErrorText) + "\n\n1 failure(s):\n" + Below(c.path))
        << c.what;
    EXPECT_EQ(error.caption, "Reverto") << c.what;
    EXPECT_EQ(error.icon, MessageIcon::Error) << c.what;
    EXPECT_EQ(error.ownerTemplateId, kMainDialogId) << c.what;
    // The error comes while the wait cursor still shows; the arrow follows it.
    EXPECT_EQ(waitCursorAtBox_, (std::vector<bool>{false, true})) << c.what;
  }
}

// Twelve backups that cannot be moved back: the box counts them all and names ten.
TEST_F(MainWindowTest, AFailedRunNamesTenOfItsFailures) {
  FaultInjectingFileSystem fs(RealFileSystem());
  std::vector<std::string> failing;
  // Creates many/p0.htm.bak to many/p11.htm.bak and makes the move of each one fail; the site's
  // own three backups are left able to succeed.
  for (int i = 0; i < 12; ++i) {
    const std::string name = "many/p" + std::to_string(i) + ".htm.bak";
    ASSERT_TRUE(tree_->Write("site/" + name, "old"));
    fs.FailPath(Operation::Rename, Below("/" + name));
    failing.push_back(Below("/" + name));
  }
  prompts_.messageBoxAnswers = {Answer::Yes, Answer::Ok};
  RunWindow(fs, [&](platform::Dialog& window) {
    TypeText(window, kFolderEdit, site_);
    Click(window, kProcessButton);
  });
  ASSERT_EQ(prompts_.messageBoxes.size(), 2u);
  const std::string text = prompts_.messageBoxes[1].text;
  const std::string head = std::string(kSeriousErrorText) + "\n\n12 failure(s):\n";
  // Checked before the split below, which starts right after the head and takes each further line
  // as a path.
  ASSERT_EQ(text.substr(0, head.size()), head);
  std::vector<std::string> named;
  std::size_t at = head.size();
  // At the last line find returns npos, min turns that into the text's length, and the name
  // without a newline is still taken; at then lies one past the end and the loop stops. A trailing
  // newline would add an empty name and fail the count.
  while (at <= text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    named.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  EXPECT_EQ(named.size(), 10u);
  // Which ten are named is left open, so the test does not depend on the order in which the folder
  // is listed.
  for (const std::string& path : named) {
    EXPECT_NE(std::find(failing.begin(), failing.end(), path), failing.end()) << path;
  }
  // A failed move does not stop the walk: backups in other folders are moved back as usual.
  EXPECT_EQ(tree_->Read("site/page.htm"), "old page");  // the others are still restored
  EXPECT_EQ(tree_->Read("site/sub/deep.htm"), "old deep");
}

TEST_F(MainWindowTest, BrowseReplacesTheFolderOnlyWhenOneIsPicked) {
  // The first answer picks a folder; the second, without a value, stands for a cancelled dialog.
  prompts_.folderAnswers = {std::string("/picked/folder"), std::nullopt};
  RunWindow(RealFileSystem(), [](platform::Dialog& window) {
    TypeText(window, kFolderEdit, "/typed");
    Click(window, kBrowseButton);
    EXPECT_EQ(window.ControlText(kFolderEdit), "/picked/folder");
    Click(window, kBrowseButton);  // cancelled
    EXPECT_EQ(window.ControlText(kFolderEdit), "/picked/folder");
  });
  ASSERT_EQ(prompts_.folderDialogs.size(), 2u);
  EXPECT_EQ(prompts_.folderDialogs[0].title, "Add Folder(s)");
  EXPECT_EQ(prompts_.folderDialogs[0].ownerTemplateId, kMainDialogId);
  EXPECT_TRUE(prompts_.messageBoxes.empty());
}

// Tab reaches the checked button of the radio pair, so that Space there changes nothing;
// the arrows move within the pair and select.
TEST_F(MainWindowTest, TabReachesTheChosenRadioButtonAndArrowsChoose) {
  using platform::testing::Key;
  using platform::testing::PressKey;
  RunWindow(RealFileSystem(), [&](platform::Dialog& window) {
    // Delete is checked first because Restore comes earlier in the pair: if Tab went simply to the
    // first button, the focus check below would show it.
    Click(window, kDeleteRadio);
    window.SetFocus(kSubfoldersCheck);
    PressKey(window, Key::Tab);
    EXPECT_EQ(window.FocusedControl(), kDeleteRadio);
    PressKey(window, Key::Space);
    EXPECT_EQ(window.IsButtonChecked(kDeleteRadio), 1);
    PressKey(window, Key::Tab);
    EXPECT_EQ(window.FocusedControl(), kAboutButton);  // one tab stop for the pair
    // Going back from About lands on Delete, the checked button, and Left then moves to Restore
    // and selects it.
    PressKey(window, Key::ShiftTab);
    PressKey(window, Key::Left);
    EXPECT_EQ(window.FocusedControl(), kRestoreRadio);
    EXPECT_EQ(window.IsButtonChecked(kRestoreRadio), 1);
    EXPECT_EQ(window.IsButtonChecked(kDeleteRadio), 0);
    // Enter on a radio button presses the default button, Process (an empty field: nothing).
    PressKey(window, Key::Enter);
  });
  // Enter did reach Process, but with no folder typed it returns before any box.
  EXPECT_TRUE(prompts_.messageBoxes.empty());
}

// Esc must not end the window, while a close request goes through the Close branch, which posts
// quit code 0.
TEST_F(MainWindowTest, EscLeavesTheWindowAndTheCloseBoxEndsTheProgram) {
  // The callback has to be registered before RunReverto, which does not return until the window
  // has ended.
  platform::testing::WhenModalShown([](platform::Dialog& window) {
    platform::testing::PressKey(window, platform::testing::Key::Escape);
    EXPECT_TRUE(window.IsShown());
    platform::testing::RequestClose(window);
  });
  EXPECT_EQ(RunReverto(RealFileSystem()), 0);
  EXPECT_TRUE(prompts_.messageBoxes.empty());
}

}  // namespace
}  // namespace reverto
