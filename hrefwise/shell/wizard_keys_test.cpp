// A whole job done from the keyboard: where the focus is at the start of each step and
// after each long job, what Enter presses, and Tab into the radio groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "hrefwise/resources/dialogs/deletion_options_dialog.h"
#include "hrefwise/resources/dialogs/file_list_dialog.h"
#include "hrefwise/resources/dialogs/frame_dialog.h"
#include "hrefwise/resources/dialogs/results_dialog.h"
#include "hrefwise/shell/step_table.h"
#include "hrefwise/shell/wizard_frame.h"
#include "hrefwise/shell/wizard_test_support.h"
#include "platform/dialog_folders.h"
#include "platform/ui.h"

namespace hrefwise::shell {
namespace {

using namespace hrefwise::resources;
using platform::Answer;
using platform::testing::Key;
using platform::testing::PressKey;
using platform::testing::ScriptedPrompts;
using testing::RunWizardWith;
using testing::TempFolder;

// The control with the focus in the wizard's window, as (step page or -1 for the frame,
// id); {-2, kNoId} when none has it.
std::pair<int, int> Focus(platform::Dialog& frame) {
  if (const int id = frame.FocusedControl(); id != platform::kNoId) {
    return {-1, id};
  }
  for (int step = 0; step < kStepCount; ++step) {
    if (const int id = StepPageWindow(step)->FocusedControl(); id != platform::kNoId) {
      return {step, id};
    }
  }
  return {-2, platform::kNoId};
}

std::pair<int, int> FrameControl(int id) {
  return {-1, id};
}

void Press(platform::Dialog& frame, Key key) {
  PressKey(frame, key);
  platform::PumpMessages();  // the scan, the fill and the processing start from posted commands
}

class WizardKeysTest : public ::testing::Test {
 protected:
  WizardKeysTest() : settings_("keys_settings"), site_("keys_site") {
    testing::UseSettingsFolder(settings_.Path().string());
    site_.WriteFile("index.htm", "<a href=\"gone.htm\">a</a><img src=\"pics/a.gif\">");
    site_.WriteFile("img/a.gif", "GIF89a");
    // A key that reaches a wrong button (About) would open a box that nothing closes.
    platform::testing::WhenUnexpectedModalShown([](platform::Dialog& box) {
      ADD_FAILURE() << "a modal dialog opened: " << box.TemplateId();
      box.End(-1);
    });
  }
  ~WizardKeysTest() override { platform::testing::WhenUnexpectedModalShown(nullptr); }
  TempFolder settings_;
  TempFolder site_;
  ScriptedPrompts prompts_;
};

TEST_F(WizardKeysTest, TheFocusIsWhereTheKeyboardUserExpectsItOnEveryStep) {
  RunWizardWith(settings_.Path().string(), [&](platform::Dialog& frame) -> bool {
    // Step 0: the focus on Next, drawn as the default and with its focus frame.
    EXPECT_EQ(Focus(frame), FrameControl(kFrameNextButton));
    EXPECT_TRUE(platform::testing::IsFocusFrameDrawn(frame));
    EXPECT_TRUE(platform::testing::ViewControl(frame, kFrameNextButton).drawnAsDefault);
    EXPECT_FALSE(platform::testing::ViewControl(frame, kFrameAboutButton).drawnAsDefault);
    Press(frame, Key::Enter);
    EXPECT_EQ(CurrentStep(), kFileListStep);

    // Step 1, empty: Next cannot be pressed, the focus went to "&Add file(s)...".
    platform::Dialog& files = *StepPageWindow(kFileListStep);
    EXPECT_EQ(Focus(frame), std::pair(kFileListStep, kAddFilesButton));
    EXPECT_TRUE(platform::testing::ViewControl(files, kAddFilesButton).drawnAsDefault);
    EXPECT_FALSE(platform::testing::ViewControl(frame, kFrameNextButton).drawnAsDefault);
    prompts_.fileAnswers.push_back(platform::FileSelection{site_.Path().string(), {"index.htm"}});
    Press(frame, Key::Enter);  // the focused push button: the file dialog, then the add
    EXPECT_EQ(prompts_.fileDialogs.size(), 1u);
    EXPECT_EQ(Focus(frame), std::pair(kFileListStep, kAddFilesButton));
    files.SetFocus(kAddFoldersButton);
    prompts_.folderAnswers.push_back((site_.Path() / "img").string());
    Press(frame, Key::Space);
    EXPECT_EQ(files.ListCount(kFileListBox), 2);
    EXPECT_EQ(Focus(frame), std::pair(kFileListStep, kAddFoldersButton));
    // Elsewhere than on a push button, Enter presses the frame's default button, Next.
    files.SetFocus(kIncludeSubfoldersBox);
    EXPECT_TRUE(platform::testing::ViewControl(frame, kFrameNextButton).drawnAsDefault);
    Press(frame, Key::Enter);
    EXPECT_EQ(CurrentStep(), kSearchOptionsStep);

    // Step 2: Next again; Enter runs the scan, which ends with the focus on Next.
    EXPECT_EQ(Focus(frame), FrameControl(kFrameNextButton));
    Press(frame, Key::Enter);
    EXPECT_EQ(CurrentStep(), kScanStep);
    EXPECT_EQ(Focus(frame), FrameControl(kFrameNextButton));
    Press(frame, Key::Enter);
    EXPECT_EQ(CurrentStep(), kResultsStep);

    // Step 4: after the fill the focus is where it was; a hide box keeps it through the
    // refill that its Space starts, so that a second Space acts on the same box.
    platform::Dialog& results = *StepPageWindow(kResultsStep);
    EXPECT_EQ(Focus(frame), FrameControl(kFrameNextButton));
    results.SetFocus(kHideDeleteBox);
    Press(frame, Key::Space);
    EXPECT_EQ(results.IsButtonChecked(kHideDeleteBox), 1);
    EXPECT_EQ(Focus(frame), std::pair(kResultsStep, kHideDeleteBox));
    Press(frame, Key::Space);
    EXPECT_EQ(results.IsButtonChecked(kHideDeleteBox), 0);
    EXPECT_EQ(results.IsButtonChecked(kHideReplaceBox), 0);
    EXPECT_EQ(Focus(frame), std::pair(kResultsStep, kHideDeleteBox));
    // In the edit box Enter is Apply, the page's default button; on Browse it is Browse.
    results.SetFocus(kReplacementEdit);
    EXPECT_TRUE(platform::testing::ViewControl(results, kApplyButton).drawnAsDefault);
    EXPECT_FALSE(platform::testing::ViewControl(frame, kFrameNextButton).drawnAsDefault);
    platform::testing::TypeText(results, kReplacementEdit, "kept.htm");
    Press(frame, Key::Enter);
    EXPECT_EQ(CurrentStep(), kResultsStep);
    EXPECT_NE(results.ListText(kResultsList, 0).find("kept.htm"), std::string::npos);
    results.SetFocus(kBrowseButton);
    Press(frame, Key::Enter);  // cancelled: nothing queued
    EXPECT_EQ(prompts_.fileDialogs.size(), 2u);
    frame.SetFocus(kFrameNextButton);
    Press(frame, Key::Enter);
    EXPECT_EQ(CurrentStep(), kDeletionOptionsStep);

    // Step 5: Tab reaches the checked button of each radio group; arrows select.
    platform::Dialog& deletion = *StepPageWindow(kDeletionOptionsStep);
    EXPECT_EQ(Focus(frame), FrameControl(kFrameNextButton));
    deletion.SetFocus(kImageLeaveRadio);
    Press(frame, Key::Right);
    EXPECT_EQ(Focus(frame), std::pair(kDeletionOptionsStep, kImageEmptyRadio));
    EXPECT_EQ(deletion.IsButtonChecked(kImageEmptyRadio), 1);
    Press(frame, Key::ShiftTab);
    EXPECT_EQ(Focus(frame), std::pair(kDeletionOptionsStep, kTextLeaveRadio));
    Press(frame, Key::Tab);
    EXPECT_EQ(Focus(frame), std::pair(kDeletionOptionsStep, kImageEmptyRadio));
    Press(frame, Key::Tab);  // the URL box and its Browse are disabled
    EXPECT_EQ(Focus(frame), std::pair(kDeletionOptionsStep, kBackgroundLeaveRadio));
    Press(frame, Key::Space);
    EXPECT_EQ(deletion.IsButtonChecked(kBackgroundLeaveRadio), 1);
    deletion.SetFocus(kMakeBackupsBox);
    prompts_.messageBoxAnswers = {Answer::No};
    Press(frame, Key::Enter);  // Next, with its question
    EXPECT_EQ(prompts_.messageBoxes.size(), 1u);
    EXPECT_EQ(CurrentStep(), kDeletionOptionsStep);
    prompts_.messageBoxAnswers = {Answer::Yes};
    Press(frame, Key::Enter);
    EXPECT_EQ(CurrentStep(), kProcessingStep);

    // Step 6: after the processing the focus is on "&Start over".
    EXPECT_EQ(Focus(frame), FrameControl(kFrameNextButton));
    EXPECT_EQ(frame.ControlText(kFrameNextButton), "&Start over");
    Press(frame, Key::Enter);
    EXPECT_EQ(CurrentStep(), kWelcomeStep);
    EXPECT_EQ(Focus(frame), FrameControl(kFrameNextButton));
    return false;
  });
}

}  // namespace
}  // namespace hrefwise::shell

namespace hrefwise::shell {
namespace {

// Each file and folder dialog opens in the user's home folder at first, then where its
// own last pick was, whatever the other dialogs picked.
TEST_F(WizardKeysTest, EachDialogOpensWhereItsOwnLastPickWas) {
  platform::ForgetDialogFolders();
  TempFolder home("keys_home");
  platform::testing::SetEnvironmentValue("HOME", home.Path().string());
  const std::string site = site_.Path().string();
  const std::string img = (site_.Path() / "img").string();
  RunWizardWith(settings_.Path().string(), [&](platform::Dialog& frame) -> bool {
    using platform::testing::Click;
    Click(frame, kFrameNextButton);
    platform::Dialog& files = *StepPageWindow(kFileListStep);
    prompts_.fileAnswers.push_back(platform::FileSelection{site, {"index.htm"}});
    Click(files, kAddFilesButton);
    prompts_.folderAnswers.push_back(img);
    Click(files, kAddFoldersButton);
    Click(files, kAddFilesButton);    // cancelled
    Click(files, kAddFoldersButton);  // cancelled
    EXPECT_EQ(prompts_.fileDialogs.at(0).startFolder, home.Path().string());
    EXPECT_EQ(prompts_.folderDialogs.at(0).startFolder, home.Path().string());
    EXPECT_EQ(prompts_.fileDialogs.at(1).startFolder, site);
    EXPECT_EQ(prompts_.folderDialogs.at(1).startFolder, img);  // shown selected in its parent

    for (int i = 0; i < 3; ++i) {
      Click(frame, kFrameNextButton);
      platform::PumpMessages();
    }
    platform::Dialog& results = *StepPageWindow(kResultsStep);
    prompts_.fileAnswers.push_back(platform::FileSelection{img, {"a.gif"}});
    Click(results, kBrowseButton);
    Click(results, kBrowseButton);
    EXPECT_EQ(prompts_.fileDialogs.at(2).startFolder, home.Path().string());
    EXPECT_EQ(prompts_.fileDialogs.at(3).startFolder, img);
    EXPECT_NE(results.ControlText(kReplacementEdit).find("file://"), std::string::npos);

    Click(frame, kFrameNextButton);
    platform::Dialog& deletion = *StepPageWindow(kDeletionOptionsStep);
    Click(deletion, kImageReplaceRadio);
    Click(deletion, kBackgroundReplaceRadio);
    prompts_.fileAnswers.push_back(platform::FileSelection{site, {"index.htm"}});
    Click(deletion, kImageBrowseButton);
    Click(deletion, kBackgroundBrowseButton);
    Click(deletion, kImageBrowseButton);
    EXPECT_EQ(prompts_.fileDialogs.at(4).startFolder, home.Path().string());
    EXPECT_EQ(prompts_.fileDialogs.at(5).startFolder, home.Path().string());  // its own
    EXPECT_EQ(prompts_.fileDialogs.at(6).startFolder, site);
    return false;
  });
}

}  // namespace
}  // namespace hrefwise::shell

namespace hrefwise::shell {
namespace {

// F1 shows help in the program's own window, with the program's icon, centred over the
// wizard the first time and left where it is afterwards.
TEST(WizardHelpWindow, HasTheProgramsIconAndOpensOverTheWizard) {
  if (!platform::testing::HasOwnHelpWindow()) {
    GTEST_SKIP() << "this backend's help is another program's window (HTML Help)";
  }
  TempFolder settings("help_settings");
  testing::UseSettingsFolder(settings.Path().string());
  TempFolder program("keys_program");
  program.WriteFile("UserGuide/Files/step1.htm", "<p>Welcome</p>");
  program.WriteFile("UserGuide/Files/step2.htm", "<p>Files</p>");
  RunWizardWith(program.Path().string(), [&](platform::Dialog& frame) -> bool {
    Press(frame, Key::F1);
    EXPECT_TRUE(platform::testing::IsHelpWindowShown());
    EXPECT_TRUE(platform::testing::HelpWindowHasTheIconOf(frame));
    const platform::Rect wizard = frame.Geometry();
    const platform::Rect help = platform::testing::HelpWindowGeometry();
    const int wizardCentre = wizard.x + wizard.width / 2;
    const int helpCentre = help.x + help.width / 2;
    // Centred over it (a few pixels for the window frame, or the screen's edge).
    EXPECT_LE(std::abs(wizardCentre - helpCentre), 8) << wizardCentre << " " << helpCentre;
    EXPECT_NE(help.x, 0);
    frame.Move(wizard.x + 40, wizard.y + 30);
    platform::PumpMessages();
    Press(frame, Key::Enter);
    Press(frame, Key::F1);  // the same window, where it was
    const platform::Rect again = platform::testing::HelpWindowGeometry();
    EXPECT_EQ(again.x, help.x);
    EXPECT_EQ(again.y, help.y);
    EXPECT_NE(platform::testing::HelpWindowText().find("Files"), std::string::npos);
    return false;
  });
}

}  // namespace
}  // namespace hrefwise::shell
