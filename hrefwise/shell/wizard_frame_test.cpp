/*
 * Runs the wizard frame under scripted prompts and drives it by clicks, keys and direct calls.
 * Tests pass RunWizardWith a callback that gets the shown frame; it returns true where it has
 * itself made the frame end, and false otherwise. The fixture points the settings at a folder of
 * its own before a wizard starts. For the Reverto button, a second process started from this same
 * test binary plays the running Reverto and exchanges signals with the test through small files.
 */
#include "hrefwise/shell/wizard_frame.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "hrefwise/resources/dialogs/deletion_options_dialog.h"
#include "hrefwise/resources/dialogs/file_list_dialog.h"
#include "hrefwise/resources/dialogs/frame_dialog.h"
#include "hrefwise/setup/file_list_page.h"
#include "hrefwise/shell/reverto_marker.h"
#include "hrefwise/shell/shell_routines.h"
#include "hrefwise/shell/step_table.h"
#include "hrefwise/shell/wizard_test_support.h"
#include "platform/settings_file.h"
#include "platform/ui.h"
#include "platform/window_marker.h"

// POSIX leaves this declaration to the program; the spawn below passes it on as the child's
// environment.
extern char** environ;

namespace hrefwise::shell {
namespace {

using namespace hrefwise::resources;
using platform::testing::Click;
using platform::testing::ScriptedPrompts;
using testing::RunWizardWith;
using testing::TempFolder;

// Another process standing in for a running Reverto: a window announced under Reverto's
// title with a given marker. A knock must come from another process, as it would.
constexpr const char* kStandInMarker = "HREFWISE_STANDIN_MARKER";
constexpr const char* kStandInFolder = "HREFWISE_STANDIN_FOLDER";

class RevertoStandIn {
 public:
  RevertoStandIn(std::uint32_t marker, const TempFolder& folder) : folder_(folder.Path()) {
    // Marker and folder travel through the environment, since the child's command line holds only
    // gtest flags. They must be set before the spawn, which hands over environ.
    setenv(kStandInMarker, std::to_string(marker).c_str(), 1);
    setenv(kStandInFolder, folder_.c_str(), 1);
    // On Linux this link names the running binary, whatever the working directory is.
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // The filter selects the one disabled test and the second flag lets it run. Without that flag
    // the child would end without ever writing "ready".
    std::string filter = "--gtest_filter=RevertoStandInProcess.DISABLED_AnnounceAndAnswer";
    std::string disabled = "--gtest_also_run_disabled_tests";
    // posix_spawn takes pointers to mutable char and a null at the end, hence named strings with
    // data() instead of literals.
    std::array<char*, 4> argv = {self.data(), filter.data(), disabled.data(), nullptr};
    spawned_ = posix_spawn(&pid_, self.c_str(), nullptr, nullptr, argv.data(), environ) == 0;
    unsetenv(kStandInMarker);
    unsetenv(kStandInFolder);
    // Polls up to 1000 times for 10 ms, about 10 seconds, and not at all when the spawn failed.
    // The constructor returns either way, so the test has to check Ready().
    for (int i = 0; spawned_ && i < 1000 && !std::filesystem::exists(folder_ / "ready"); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~RevertoStandIn() {
    std::ofstream(folder_ / "stop") << "stop";
    if (spawned_) {
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    std::filesystem::remove(folder_ / "ready");
    std::filesystem::remove(folder_ / "stop");
  }
  bool Ready() const { return std::filesystem::exists(folder_ / "ready"); }

 private:
  std::filesystem::path folder_;
  pid_t pid_ = 0;
  bool spawned_ = false;
};

// The child's side of RevertoStandIn. The DISABLED_ prefix keeps it out of ordinary runs, and
// without both variables it skips even when disabled tests are asked for.
TEST(RevertoStandInProcess, DISABLED_AnnounceAndAnswer) {
  const char* marker = std::getenv(kStandInMarker);
  const char* folder = std::getenv(kStandInFolder);
  if (marker == nullptr || folder == nullptr) {
    GTEST_SKIP() << "runs only as the stand-in process";
  }
  static constexpr std::array kControls = {
      platform::ControlTemplate{platform::kNoId, platform::ControlKind::Text, "Reverto", 5, 5, 60,
                                10},
  };
  static constexpr platform::DialogTemplate kWindow{
      .id = 101, .caption = "Reverto", .cx = 80, .cy = 30, .controls = kControls};
  platform::testing::EnsureApplication();
  const std::filesystem::path base(folder);
  // Registered before RunModalDialog, because that call does not return until the window has
  // ended.
  platform::testing::WhenModalShown([&](platform::Dialog& window) {
    // Held in a variable so that it lasts through the loop below. "ready" is written only after
    // it, so the parent does not knock before the window is announced.
    auto announcement = platform::AnnounceWindow(
        window, kRevertoTitle, static_cast<std::uint32_t>(std::strtoul(marker, nullptr, 10)));
    std::ofstream(base / "ready") << "ready";
    // The loop pumps messages itself while it keeps the callback from returning. It gives up after
    // 2000 rounds of 10 ms, about 20 seconds, so the process does not stay behind if the parent
    // dies.
    for (int i = 0; i < 2000 && !std::filesystem::exists(base / "stop"); ++i) {
      platform::PumpMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    window.End(0);
  });
  platform::RunModalDialog(
      kWindow, [](platform::Dialog&, const platform::Message&) { return false; }, nullptr);
}

// A runtime folder of its own for the test's life: windows announced there (the stand-ins
// started with this environment) are found by this test alone, whatever Reverto windows
// run elsewhere on the machine under the same user.
class OwnRuntimeFolder {
 public:
  OwnRuntimeFolder() {
    // An unset variable leaves previous_ without a value, which the destructor tells apart from
    // one set to an empty string.
    if (const char* previous = std::getenv("XDG_RUNTIME_DIR")) {
      previous_ = previous;
    }
    // A runtime folder is expected to be open to its owner alone, which is mode 0700.
    std::filesystem::permissions(folder_.Path(), std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", folder_.Path().c_str(), 1);
  }
  ~OwnRuntimeFolder() {
    // The destructor body runs before folder_ is destroyed, so the variable stops naming the
    // folder first.
    if (previous_) {
      setenv("XDG_RUNTIME_DIR", previous_->c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
  }
  // A copy would restore the variable a second time, perhaps while the first object still needs
  // its own folder.
  OwnRuntimeFolder(const OwnRuntimeFolder&) = delete;
  OwnRuntimeFolder& operator=(const OwnRuntimeFolder&) = delete;

 private:
  TempFolder folder_{"frame_runtime"};
  std::optional<std::string> previous_;
};

// Gives each test its own folders for settings, program and site, as gtest builds a new fixture
// object per test. The program folder is a subfolder, so "../Reverto/reverto" still falls inside
// the temporary tree.
class WizardFrameTest : public ::testing::Test {
 protected:
  WizardFrameTest() : settings_("frame_settings"), program_("frame_program") {
    testing::UseSettingsFolder(settings_.Path().string());
    std::filesystem::create_directories(program_.Path() / "Hrefwise");
    site_.WriteFile("a.htm", "<a href=\"b.htm\">b</a>");
  }

  std::string ProgramFolder() const { return program_ / "Hrefwise"; }
  // Must be called before the wizard runs, because Initialise looks for the file once. The content
  // does not matter to that check, which only opens it.
  void InstallReverto() const { program_.WriteFile("Reverto/reverto", "#!/bin/sh\n"); }

  // Puts one file in the list so that Next leaves step 1.
  void AddOneFile(platform::Dialog& frame) {
    // The answer is queued before the click, because the click opens the file prompt that takes
    // it.
    prompts_.fileAnswers.push_back(platform::FileSelection{site_.Path().string(), {"a.htm"}});
    Click(*StepPageWindow(kFileListStep), kAddFilesButton);
    // ASSERT_ leaves only this helper, not the calling callback, which goes on after a failure.
    ASSERT_EQ(WizardRun()->files().Count(), 1u);
    ASSERT_TRUE(frame.IsControlEnabled(kFrameNextButton));
  }

  // A missing file gives an empty string, so a test can tell "nothing saved" from saved text.
  std::string SettingsText() const {
    std::ifstream file(settings_.Path() / "Hrefwise" / "settings.ini");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  TempFolder settings_;
  TempFolder program_;
  TempFolder site_{"frame_site"};
  TempFolder standIn_{"frame_standin"};
  ScriptedPrompts prompts_;
};

TEST_F(WizardFrameTest, NextAndPreviousWalkTheStepsWithTitlesAndPages) {
  RunWizardWith(ProgramFolder(), [&](platform::Dialog& frame) -> bool {
    // Looks at every page and not just the current one, so two pages shown at once fail.
    const auto expectStep = [&frame](int step) {
      EXPECT_EQ(CurrentStep(), step);
      EXPECT_EQ(frame.Text(), WindowTitle(step));
      for (int i = 0; i < kStepCount; ++i) {
        EXPECT_EQ(StepPageWindow(i)->IsShown(), i == step) << "page " << i << " on " << step;
      }
    };
    expectStep(0);
    EXPECT_FALSE(frame.IsControlEnabled(kFramePreviousButton));
    // Sent straight to the proc, to reach the guard in Previous while the button is disabled.
    WizardFrameProc(frame, {platform::MessageKind::Command, kFramePreviousButton, 0, false});
    expectStep(0);  // Previous on the first step does nothing

    Click(frame, kFrameNextButton);
    expectStep(1);
    EXPECT_FALSE(frame.IsControlEnabled(kFrameNextButton));  // empty list
    AddOneFile(frame);
    // Starts from step 1, so the four clicks end on step 5.
    for (int step = 2; step <= 5; ++step) {
      Click(frame, kFrameNextButton);
      platform::PumpMessages();  // the scan and the results fill run from posted commands
      expectStep(step);
    }
    Click(frame, kFramePreviousButton);
    expectStep(4);
    Click(frame, kFrameNextButton);
    expectStep(5);
    // The question belongs to leaving step 5 forwards; arriving there twice and going back once
    // ask nothing.
    EXPECT_TRUE(prompts_.messageBoxes.empty());
    return false;
  });
}

TEST_F(WizardFrameTest, TheQuestionOnStepFiveAndTheRestartFromStepSix) {
  RunWizardWith(ProgramFolder(), [&](platform::Dialog& frame) -> bool {
    Click(frame, kFrameNextButton);
    AddOneFile(frame);
    // From step 1, four clicks reach step 5, the deletion options.
    for (int i = 0; i < 4; ++i) {
      Click(frame, kFrameNextButton);
      platform::PumpMessages();  // the scan and the results fill run from posted commands
    }
    platform::Dialog& options = *StepPageWindow(kDeletionOptionsStep);
    // Replace is chosen before typing, since the URL box goes with that choice. The typed texts
    // give the restart something to clear.
    Click(options, kImageReplaceRadio);
    platform::testing::TypeText(options, kImageUrlEdit, "file://x.gif");
    Click(options, kBackgroundReplaceRadio);
    platform::testing::TypeText(options, kBackgroundUrlEdit, "file://y.gif");

    // After No, Next returns before MoveTo, so step, page and title must all be as they were.
    prompts_.messageBoxAnswers = {platform::Answer::No};
    Click(frame, kFrameNextButton);
    EXPECT_EQ(prompts_.messageBoxes.size(), 1u);
    // EXPECT_EQ does not stop the callback, so this keeps the index below from reading an empty
    // list.
    if (prompts_.messageBoxes.empty())
      return false;
    const ScriptedPrompts::MessageBoxCall& question = prompts_.messageBoxes[0];
    EXPECT_EQ(question.text, kApplyQuestion);
    EXPECT_EQ(question.caption, "Hrefwise");
    EXPECT_EQ(question.buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(question.icon, platform::MessageIcon::Question);
    EXPECT_EQ(question.ownerTemplateId, kFrameDialogId);
    EXPECT_EQ(CurrentStep(), kDeletionOptionsStep);
    EXPECT_TRUE(options.IsShown());
    EXPECT_EQ(frame.Text(), WindowTitle(kDeletionOptionsStep));

    prompts_.messageBoxAnswers = {platform::Answer::Yes};
    Click(frame, kFrameNextButton);
    EXPECT_EQ(CurrentStep(), kProcessingStep);
    EXPECT_EQ(frame.ControlText(kFrameNextButton), "&Start over");
    platform::PumpMessages();  // the processing runs from its posted command

    // MoveTo empties the file list and the URLs on the way from step 6 to step 0. The count of
    // boxes stays at 2, one for No and one for Yes.
    Click(frame, kFrameNextButton);  // start over
    EXPECT_EQ(CurrentStep(), kWelcomeStep);
    EXPECT_EQ(prompts_.messageBoxes.size(), 2u);  // no question on the way back
    EXPECT_EQ(WizardRun()->files().Count(), 0u);
    EXPECT_EQ(StepPageWindow(kFileListStep)->ListCount(kFileListBox), 0);
    EXPECT_EQ(options.ControlText(kImageUrlEdit), "");
    EXPECT_EQ(options.ControlText(kBackgroundUrlEdit), "");
    EXPECT_EQ(options.IsButtonChecked(kImageReplaceRadio), 1);  // choices are kept
    EXPECT_EQ(options.IsButtonChecked(kBackgroundReplaceRadio), 1);
    EXPECT_EQ(frame.ControlText(kFrameNextButton), "&Next >>");
    return false;
  });
}

TEST_F(WizardFrameTest, HelpAsksForTheTopicOfTheCurrentStep) {
  RunWizardWith(ProgramFolder(), [&](platform::Dialog& frame) -> bool {
    Click(frame, kFrameHelpButton);
    Click(frame, kFrameNextButton);
    AddOneFile(frame);
    Click(frame, kFrameNextButton);
    // The third Next leads to step 3, whose topic is step4.htm.
    Click(frame, kFrameNextButton);
    // F1 on a page goes to the frame.
    platform::testing::PressKey(*StepPageWindow(kScanStep), platform::testing::Key::F1);
    const std::string base = ProgramFolder() + "/UserGuide.chm::/Files/";
    EXPECT_EQ(prompts_.helpRequests,
              (std::vector<std::string>{base + "step1.htm>MainWnd", base + "step4.htm>MainWnd"}));
    return false;
  });
}

TEST_F(WizardFrameTest, RevertoButtonStartsRaisesOrLeavesReverto) {
  const OwnRuntimeFolder runtime;  // for the wizard's knocks and the stand-ins it meets
  InstallReverto();
  RunWizardWith(ProgramFolder(), [&](platform::Dialog& frame) -> bool {
    EXPECT_TRUE(frame.IsControlEnabled(kFrameRevertoButton));
    // No window is announced yet, so the knock finds none and the program is started.
    Click(frame, kFrameRevertoButton);
    EXPECT_EQ(prompts_.programStarts,
              (std::vector<std::string>{ProgramFolder() + "/../Reverto/reverto"}));
    {
      RevertoStandIn other(kRevertoMarker + 1, standIn_);
      EXPECT_TRUE(other.Ready());
      Click(frame, kFrameRevertoButton);  // a window of that title, not Reverto's
      EXPECT_EQ(prompts_.programStarts.size(), 1u);
    }
    {
      RevertoStandIn reverto(kRevertoMarker, standIn_);
      EXPECT_TRUE(reverto.Ready());
      Click(frame, kFrameRevertoButton);  // brought to the front instead of started
      EXPECT_EQ(prompts_.programStarts.size(), 1u);
    }
    return false;
  });
}

TEST_F(WizardFrameTest, MissingRevertoDisablesItsButtonForTheRun) {
  RunWizardWith(ProgramFolder(), [&](platform::Dialog& frame) -> bool {
    EXPECT_FALSE(frame.IsControlEnabled(kFrameRevertoButton));
    // 0 marks the wizard busy and 1 ends that. The end must bring back the saved "off" of this
    // button rather than switch every control on.
    SetWizardBusy(0);
    SetWizardBusy(1);
    EXPECT_FALSE(frame.IsControlEnabled(kFrameRevertoButton));
    return false;
  });
}

TEST_F(WizardFrameTest, SetWizardBusySavesDisablesAndRestores) {
  InstallReverto();
  RunWizardWith(ProgramFolder(), [&](platform::Dialog& frame) -> bool {
    Click(frame, kFrameNextButton);
    platform::Dialog& files = *StepPageWindow(kFileListStep);
    // Step 1 with an empty list: Next off, the rest on.
    const auto states = [&] {
      // The entries follow the order of kBusyControls, so two results can be compared one by one.
      std::vector<bool> result;
      for (const BusyControl& control : kBusyControls) {
        platform::Dialog* window = control.window == BusyWindow::Frame ? &frame
                                   : control.window == BusyWindow::FileListPage
                                       ? &files
                                       : StepPageWindow(kResultsStep);
        result.push_back(window->IsControlEnabled(control.id));
      }
      return result;
    };
    const std::vector<bool> before = states();
    EXPECT_FALSE(frame.IsControlEnabled(kFrameNextButton));
    EXPECT_TRUE(files.IsControlEnabled(kAddFilesButton));

    SetWizardBusy(1);  // the first call of the run: nothing changes
    EXPECT_EQ(states(), before);
    // With no busy call before it there are no saved states to bring back, and 7 changes as little
    // as 1 does.
    SetWizardBusy(7);
    EXPECT_EQ(states(), before);

    SetWizardBusy(0);
    for (const bool enabled : states()) {
      EXPECT_FALSE(enabled);
    }
    SetWizardBusy(1);
    EXPECT_EQ(states(), before);

    // No nesting: a second busy call saves the disabled states.
    SetWizardBusy(0);
    // The second call saves the controls as it finds them, all off, in place of the first states.
    // The idle call after it therefore leaves everything off.
    SetWizardBusy(0);
    SetWizardBusy(1);
    for (const bool enabled : states()) {
      EXPECT_FALSE(enabled);
    }
    return false;
  });
}

TEST_F(WizardFrameTest, ExitWritesTheDefaultsOnAFirstRun) {
  RunWizardWith(ProgramFolder(), [&](platform::Dialog& frame) -> bool {
    Click(frame, kFrameExitButton);
    return true;
  });
  // Compared as one text, so order and completeness count too: 23 lines, written although nothing
  // was changed.
  EXPECT_EQ(SettingsText(),
            "Step2Chk1=1\nStep3Chk1=0\nStep3Chk2=1\nStep3Chk3=1\nStep3Chk4=1\nStep3Chk5=1\n"
            "Step3Chk6=1\nStep3Chk7=1\nStep3Chk8=1\nStep3Chk9=0\nStep6Rad1Btn1=1\nStep6Rad1Btn2=0\n"
            "Step6Rad1Btn3=0\nStep6Rad2Btn1=1\nStep6Rad2Btn2=0\nStep6Rad2Btn3=0\n"
            "Step6Rad3Btn1=1\nStep6Rad3Btn2=0\nStep6Rad3Btn3=0\nStep6Rad4Btn1=1\n"
            "Step6Rad4Btn2=0\nStep6Chk1=1\nStep6Chk2=1\n");
}

TEST_F(WizardFrameTest, SettingsComeBackOnTheNextRun) {
  RunWizardWith(ProgramFolder(), [&](platform::Dialog& frame) -> bool {
    // The pages exist from Init on, so they can be clicked without walking to their steps. Each
    // click moves a value off its default, such as 1 to 0 for the subfolders box, so a reload that
    // fell back to defaults would fail below.
    Click(*StepPageWindow(kFileListStep), kIncludeSubfoldersBox);
    Click(*StepPageWindow(kSearchOptionsStep), 1028);
    Click(*StepPageWindow(kDeletionOptionsStep), kTextEmptyRadio);
    Click(*StepPageWindow(kDeletionOptionsStep), kMakeBackupsBox);
    platform::testing::RequestClose(frame);  // the close box saves as Exit does
    return true;
  });
  RunWizardWith(ProgramFolder(), [&](platform::Dialog&) {
    EXPECT_EQ(StepPageWindow(kFileListStep)->IsButtonChecked(kIncludeSubfoldersBox), 0);
    EXPECT_EQ(StepPageWindow(kSearchOptionsStep)->IsButtonChecked(1028), 1);
    platform::Dialog& options = *StepPageWindow(kDeletionOptionsStep);
    EXPECT_EQ(options.IsButtonChecked(kTextEmptyRadio), 1);
    EXPECT_EQ(options.IsButtonChecked(kTextLeaveRadio), 0);
    EXPECT_EQ(options.IsButtonChecked(kMakeBackupsBox), 0);
    return false;
  });
}

TEST_F(WizardFrameTest, UnreadableValuesTakeDefaultsAndRadioGroupsFollowTheLastOne) {
  // 4294967296 is 2 to the power of 32, one above the largest 32-bit value. The first radio group
  // has two buttons set, the second has none, and the third leaves its middle value out.
  settings_.WriteFile("Hrefwise/settings.ini",
                      "Step3Chk2=yes\nStep3Chk3=4294967296\nStep6Rad1Btn1=1\nStep6Rad1Btn2=1\n"
                      "Step6Rad2Btn1=0\nStep6Rad2Btn2=0\nStep6Rad2Btn3=0\nStep6Rad3Btn1=0\n"
                      "Step6Rad3Btn3=1\nOther=5\n");
  RunWizardWith(ProgramFolder(), [&](platform::Dialog& frame) -> bool {
    platform::Dialog& search = *StepPageWindow(kSearchOptionsStep);
    EXPECT_EQ(search.IsButtonChecked(1029), 1);  // "yes" is not a number: default 1
    EXPECT_EQ(search.IsButtonChecked(1030), 1);  // more than 32 bits: default 1
    platform::Dialog& options = *StepPageWindow(kDeletionOptionsStep);
    EXPECT_EQ(options.IsButtonChecked(kTextConvertRadio), 1);
    EXPECT_EQ(options.IsButtonChecked(kTextLeaveRadio), 0);
    // A group stored with all zeros stays without a choice; no default button is filled in.
    for (const int id : {kImageLeaveRadio, kImageEmptyRadio, kImageReplaceRadio}) {
      EXPECT_EQ(options.IsButtonChecked(id), 0) << id;
    }
    EXPECT_EQ(options.IsButtonChecked(kBackgroundReplaceRadio), 1);
    // The URL box and its Browse button follow the loaded Replace choice without a click. The
    // image group has no choice, so its box stays off.
    EXPECT_TRUE(options.IsControlEnabled(kBackgroundUrlEdit));
    EXPECT_TRUE(options.IsControlEnabled(kBackgroundBrowseButton));
    EXPECT_FALSE(options.IsControlEnabled(kImageUrlEdit));
    Click(frame, kFrameExitButton);
    return true;
  });
  platform::SettingsFile saved("");
  // The exit writes what the pages show: the two ones of the first group become 0 and 1, and the
  // unreadable values become their default 1.
  saved.Parse(SettingsText());
  const std::vector<std::pair<const char*, std::uint32_t>> expected = {
      {"Step3Chk2", 1},     {"Step3Chk3", 1},     {"Step6Rad1Btn1", 0}, {"Step6Rad1Btn2", 1},
      {"Step6Rad1Btn3", 0}, {"Step6Rad2Btn1", 0}, {"Step6Rad2Btn2", 0}, {"Step6Rad2Btn3", 0},
      {"Step6Rad3Btn3", 1}, {"Other", 5},  // a foreign line is kept
  };
  for (const auto& [name, value] : expected) {
    EXPECT_EQ(saved.Read(name), value) << name;
  }
}

TEST_F(WizardFrameTest, ACloseDuringLongWorkStopsTheJobSavesAndEnds) {
  RunWizardWith(ProgramFolder(), [&](platform::Dialog& frame) -> bool {
    // The test plays the job itself: busy, a poll, the close, another poll, and idle at the end.
    SetWizardBusy(0);
    PollEscape();
    platform::testing::RequestClose(frame);
    EXPECT_EQ(PollEscape(), 1);  // the job sees it at its next poll
    // The settings are on disk although the job has not ended, because the close handler goes on
    // to EndProgram at once.
    EXPECT_FALSE(SettingsText().empty());
    SetWizardBusy(1);  // the job ends; the program ends with it
    return true;
  });
  // RunWizard has reset its state by now, so no frame is left.
  EXPECT_EQ(FrameWindow(), nullptr);
}

TEST_F(WizardFrameTest, ASettingsFolderThatCannotBeMadeEndsTheProgram) {
  // With a file in place of the folder, creating a folder below it fails with "Not a directory".
  settings_.WriteFile("blocker", "a file where the folder should be");
  testing::UseSettingsFolder(settings_ / "blocker");
  // The threadsafe style runs the test binary again for the death test instead of only forking,
  // which matters when other threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ScriptedPrompts prompts;
        prompts.onMessageBox = [](const ScriptedPrompts::MessageBoxCall& call) {
          // gtest matches the pattern against the child's stderr, so the box is printed there in
          // the form the pattern expects.
          std::fprintf(stderr, "[%s] %s\n", call.caption.c_str(), call.text.c_str());
        };
        RunWizardWith(ProgramFolder(), [](platform::Dialog&) { return false; });
      },
      ::testing::ExitedWithCode(255),
      // First the one line that names the file and the reason, then the box.
      "hrefwise: settings file .*blocker/Hrefwise/settings.ini: Not a directory\n"
      "\\[Emergency Quit\\] Main - Unable to open a needed registry key!");
}

}  // namespace
}  // namespace hrefwise::shell

namespace hrefwise::shell {
namespace {

// Renders steps 0, 1, 2 and 5 to PNG files beside the test program, for a look at the
// layout.
TEST(WizardScreenshots, StepsRenderWithTheirControls) {
  // This is a plain TEST without the fixture, so it sets up its own settings folder, prompts and
  // site.
  testing::TempFolder settings("shot_settings");
  testing::UseSettingsFolder(settings.Path().string());
  platform::testing::ScriptedPrompts prompts;
  testing::TempFolder site("shot_site");
  site.WriteFile("index.htm", "<a href=\"gone.htm\">a link for the scan to find</a>");
  RunWizardWith(settings.Path().string(), [&](platform::Dialog& frame) -> bool {
    const auto shoot = [&frame](int step) {
      const std::string path = "wizard_step" + std::to_string(step) + ".png";
      // A picture that cannot be saved is reported with its path, and the walk goes on to the next
      // one.
      EXPECT_TRUE(platform::testing::SaveScreenshot(frame, path)) << path;
    };
    shoot(0);
    platform::testing::Click(frame, resources::kFrameNextButton);
    // Queued before the click that asks for files. With an empty list Next would stay disabled on
    // this step.
    prompts.fileAnswers.push_back(platform::FileSelection{site.Path().string(), {"index.htm"}});
    platform::testing::Click(*StepPageWindow(kFileListStep), resources::kAddFilesButton);
    shoot(1);
    platform::testing::Click(frame, resources::kFrameNextButton);
    shoot(2);
    // Three clicks lead from step 2 to step 5. The pump after each lets the posted work finish
    // before the next click.
    for (int i = 0; i < 3; ++i) {
      platform::testing::Click(frame, resources::kFrameNextButton);
      platform::PumpMessages();  // the scan and the results fill run from posted commands
    }
    shoot(5);
    return false;
  });
}

}  // namespace
}  // namespace hrefwise::shell
