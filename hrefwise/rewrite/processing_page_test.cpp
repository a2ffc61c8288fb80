// The processing page in the running wizard, offscreen: the start of a run, its log,
// bar and status, the cancel question answered either way, and "&Start over".
#include "hrefwise/rewrite/processing_page.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "hrefwise/resources/dialogs/deletion_options_dialog.h"
#include "hrefwise/resources/dialogs/file_list_dialog.h"
#include "hrefwise/resources/dialogs/frame_dialog.h"
#include "hrefwise/resources/dialogs/processing_dialog.h"
#include "hrefwise/rewrite/processing_status.h"
#include "hrefwise/scan/scan_page.h"
#include "hrefwise/setup/file_list_page.h"
#include "hrefwise/shell/step_table.h"
#include "hrefwise/shell/wizard_frame.h"
#include "hrefwise/shell/wizard_test_support.h"
#include "platform/testing/test_harness.h"
#include "platform/ui.h"

namespace hrefwise::rewrite {
namespace {

using namespace hrefwise::resources;
using platform::testing::Click;
using platform::testing::ScriptedPrompts;
using shell::StepPageWindow;
using shell::testing::ListLines;
using shell::testing::RunWizardWith;
using shell::testing::TempFolder;

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class ProcessingPageTest : public ::testing::Test {
 protected:
  ProcessingPageTest() {
    shell::testing::UseSettingsFolder(settings_.Path().string());
    site_.WriteFile("a.htm", "<a href=\"gone.htm\">x</a>");
    site_.WriteFile("b.htm", "<img src=\"b.htm\">");
    site_.WriteFile("c.HTM", "<a href=\"A.htm\">a</a>");
    site_.WriteFile("d.gif", "GIF89a");
  }

  // Walks the wizard to the processing page with the site in the list; the run has not
  // started when this returns (its start command waits in the queue).
  // `whileReviewing` runs once the results are shown.
  void GoToProcessing(platform::Dialog& frame, const std::function<void()>& whileReviewing = {}) {
    Click(frame, kFrameNextButton);
    prompts_.folderAnswers.push_back(site_.Path().string());
    Click(*StepPageWindow(shell::kFileListStep), kAddFoldersButton);
    Click(frame, kFrameNextButton);
    Click(frame, kFrameNextButton);
    platform::PumpMessages();  // the scan
    Click(frame, kFrameNextButton);
    platform::PumpMessages();  // the results
    if (whileReviewing) {
      whileReviewing();
    }
    Click(frame, kFrameNextButton);
    prompts_.messageBoxAnswers.push_back(platform::Answer::Yes);
    Click(frame, kFrameNextButton);
    EXPECT_EQ(shell::CurrentStep(), shell::kProcessingStep);
  }

  static std::vector<std::string> Log(platform::Dialog& page) {
    return ListLines(page, kProcessingLogList);
  }

  TempFolder settings_{"processing_settings"};
  TempFolder site_{"processing_site"};
  ScriptedPrompts prompts_;
};

TEST_F(ProcessingPageTest, ARunRewritesEveryDocumentAndOffersToStartOver) {
  const std::string before = ReadAll(site_.Path() / "a.htm");
  RunWizardWith(settings_.Path().string(), [&](platform::Dialog& frame) -> bool {
    GoToProcessing(frame);
    platform::Dialog& page = *StepPageWindow(shell::kProcessingStep);
    // Shown, not yet run: the caption, the buttons off, the bar at 1 of 4 at once.
    EXPECT_EQ(frame.ControlText(kFrameNextButton), "&Start over");
    EXPECT_FALSE(frame.IsControlEnabled(kFrameNextButton));
    EXPECT_FALSE(frame.IsControlEnabled(kFramePreviousButton));
    EXPECT_EQ(page.ProgressRange(kProcessingProgress), std::make_pair(0, 4));
    EXPECT_EQ(page.ProgressPosition(kProcessingProgress), 1);
    EXPECT_EQ(page.ControlText(kProcessingStatusText), "Press ESC to stop");

    platform::PumpMessages();
    const std::string root = (site_.Path() / "").string();
    EXPECT_EQ(Log(page), (std::vector<std::string>{
                             ProcessingLogLine(root + "a.htm", 24, false),
                             ProcessingLogLine(root + "b.htm", 17, false),
                             ProcessingLogLine(root + "c.HTM", 21, false),
                         }));
    const std::int32_t records = shell::WizardRun()->table().recordCount();
    EXPECT_EQ(page.ControlText(kProcessingStatusText), "Done (" + std::to_string(records) + " of " +
                                                           std::to_string(records) +
                                                           " URL(s) processed successfully)");
    EXPECT_EQ(page.ProgressPosition(kProcessingProgress), 4);
    EXPECT_TRUE(frame.IsControlEnabled(kFrameNextButton));
    EXPECT_EQ(frame.FocusedControl(), kFrameNextButton);
    EXPECT_FALSE(frame.IsControlEnabled(kFramePreviousButton));
    EXPECT_TRUE(frame.IsControlEnabled(kFrameExitButton));
    // Every page comes out as it was (the broken link left as is): processed and logged,
    // but nothing written and no backup made.
    EXPECT_EQ(ReadAll(site_.Path() / "a.htm"), before);
    EXPECT_FALSE(std::filesystem::exists(site_.Path() / "a.htm.bak"));
    EXPECT_FALSE(std::filesystem::exists(site_.Path() / "c.HTM.bak"));
    EXPECT_FALSE(std::filesystem::exists(site_.Path() / "d.gif.bak"));

    int widest = 0;
    for (const std::string& line : Log(page)) {
      widest = std::max(widest, page.TextWidth(line));
    }
    EXPECT_EQ(page.ListHorizontalExtent(kProcessingLogList), widest + 180);

    Click(frame, kFrameNextButton);  // start over
    EXPECT_EQ(shell::CurrentStep(), shell::kWelcomeStep);
    EXPECT_EQ(shell::WizardRun()->files().Count(), 0u);
    return false;
  });
}

TEST_F(ProcessingPageTest, EscAsksWhetherToCancelAndNoGoesOn) {
  struct Case {
    platform::Answer answer;
    const char* status;
    std::size_t logLines;
  };
  for (const Case c :
       {Case{platform::Answer::Yes, "Stopped", 1}, Case{platform::Answer::No, nullptr, 3}}) {
    std::filesystem::remove_all(site_.Path());
    // Each page's picture is repaired: every page is written, with its backup. (One
    // folder, as the run shares the files of one folder out only when there are others.)
    site_.WriteFile("a.htm", "<img src=\"old/x.gif\">");
    site_.WriteFile("b.htm", "<img src=\"old/y.gif\">");
    site_.WriteFile("c.htm", "<img src=\"old/z.gif\">");
    for (const char* picture : {"x.gif", "y.gif", "z.gif"}) {
      site_.WriteFile(picture, "GIF89a");
    }
    RunWizardWith(settings_.Path().string(), [&](platform::Dialog& frame) -> bool {
      GoToProcessing(frame);
      platform::Dialog& page = *StepPageWindow(shell::kProcessingStep);
      prompts_.messageBoxAnswers.push_back(c.answer);
      const std::size_t questionsBefore = prompts_.messageBoxes.size();
      platform::testing::InjectEscape();  // pressed while the first file is handled
      platform::PumpMessages();
      EXPECT_EQ(prompts_.messageBoxes.size(), questionsBefore + 1);
      if (prompts_.messageBoxes.size() == questionsBefore + 1) {
        const ScriptedPrompts::MessageBoxCall& question = prompts_.messageBoxes.back();
        EXPECT_EQ(question.text, kCancelQuestion);
        EXPECT_EQ(question.caption, "Hrefwise");
        EXPECT_EQ(question.buttons, platform::MessageButtons::YesNo);
        EXPECT_EQ(question.icon, platform::MessageIcon::Question);
        EXPECT_EQ(question.defaultButton, 2);
        EXPECT_EQ(question.ownerTemplateId, kProcessingDialogId);
      }
      EXPECT_EQ(Log(page).size(), c.logLines);
      if (c.status != nullptr) {
        EXPECT_EQ(page.ControlText(kProcessingStatusText), c.status);
      } else {
        EXPECT_TRUE(page.ControlText(kProcessingStatusText).starts_with("Done ("));
      }
      // The first file is rewritten with its backup; after Yes the others are untouched.
      EXPECT_TRUE(std::filesystem::exists(site_.Path() / "a.htm.bak"));
      EXPECT_EQ(std::filesystem::exists(site_.Path() / "c.htm.bak"), c.logLines == 3);
      EXPECT_TRUE(frame.IsControlEnabled(kFrameNextButton));
      EXPECT_EQ(frame.FocusedControl(), kFrameNextButton);
      EXPECT_FALSE(frame.IsControlEnabled(kFramePreviousButton));
      return false;
    });
  }
}

// Many folders, so that workers rewrite files side by side: while the cancel question is
// open no new file is started, and after Yes the files rewritten are exactly those the
// log names, each with its backup, the others untouched.
TEST_F(ProcessingPageTest, TheCancelQuestionHoldsNewFilesAndYesLeavesWhatTheLogNames) {
  std::filesystem::remove_all(site_.Path());
  std::string page = "<html><body>";
  for (int k = 0; k < 400; ++k) {
    page += "<p>Some text of the page <img src=\"moved.gif\"> and more text.</p>\n";
  }
  page += "</body></html>\n";
  constexpr int kFolders = 12;
  constexpr int kPages = 40;
  // The first page is large, so that the run still waits for it when Esc is looked at
  // (it is left out of the counts below: it may be in flight all the while).
  std::string large;
  for (int k = 0; k < 2400; ++k) {
    large += page;
  }
  // Each page's pictures are repaired: every page is written, with its backup.
  site_.WriteFile("m/moved.gif", "GIF89a");
  for (int f = 0; f < kFolders; ++f) {
    for (int i = 0; i < kPages; ++i) {
      site_.WriteFile("d" + std::to_string(f) + "/p" + std::to_string(i) + ".htm",
                      f == 0 && i == 0 ? large : page);
    }
  }
  const auto backups = [&] {
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(site_.Path())) {
      count += entry.path().extension() == ".bak" && entry.path() != site_.Path() / "d0/p0.htm.bak"
                   ? 1
                   : 0;
    }
    return count;
  };
  RunWizardWith(settings_.Path().string(), [&](platform::Dialog& frame) -> bool {
    GoToProcessing(frame);
    platform::Dialog& processing = *StepPageWindow(shell::kProcessingStep);
    prompts_.messageBoxAnswers.push_back(platform::Answer::Yes);
    int heldBefore = -1;
    int heldAfter = -2;
    prompts_.onMessageBox = [&](const ScriptedPrompts::MessageBoxCall& call) {
      if (call.text == kCancelQuestion) {
        // The files in flight end (on a loaded machine that may take a while)...
        for (int tries = 0; tries < 30 && heldBefore != backups(); ++tries) {
          heldBefore = backups();
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // ...and no other starts.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        heldAfter = backups();
      }
    };
    platform::testing::InjectEscape();
    platform::PumpMessages();
    prompts_.onMessageBox = nullptr;
    EXPECT_EQ(heldBefore, heldAfter) << "files were started while the question was open";
    EXPECT_EQ(processing.ControlText(kProcessingStatusText), "Stopped");
    int logged = 0;
    for (const std::string& line : Log(processing)) {
      const std::size_t open = line.find('"');
      const std::string path = line.substr(open + 1, line.find('"', open + 1) - open - 1);
      EXPECT_TRUE(std::filesystem::exists(path + ".bak")) << path;
      ++logged;
    }
    EXPECT_EQ(backups() + (std::filesystem::exists(site_.Path() / "d0/p0.htm.bak") ? 1 : 0),
              logged);
    EXPECT_LT(logged, kFolders * kPages);
    EXPECT_TRUE(frame.IsControlEnabled(kFrameNextButton));
    return false;
  });
}

TEST_F(ProcessingPageTest, APageEditedWhileTheResultsAreReviewedIsNamedAndLeftAsEdited) {
  const std::string edited = "<p>new text</p><a href=\"gone.htm\">x</a>";
  RunWizardWith(settings_.Path().string(), [&](platform::Dialog& frame) -> bool {
    GoToProcessing(frame, [&] { site_.WriteFile("b.htm", edited); });
    platform::Dialog& page = *StepPageWindow(shell::kProcessingStep);
    platform::PumpMessages();
    const std::string root = (site_.Path() / "").string();
    EXPECT_EQ(Log(page), (std::vector<std::string>{
                             ProcessingLogLine(root + "a.htm", 24, false),
                             "\"" + root + "b.htm\": changed since the scan",
                             ProcessingLogLine(root + "c.HTM", 21, false),
                         }));
    EXPECT_EQ(ReadAll(site_.Path() / "b.htm"), edited);
    EXPECT_FALSE(std::filesystem::exists(site_.Path() / "b.htm.bak"));
    EXPECT_TRUE(page.ControlText(kProcessingStatusText).starts_with("Done ("));
    return false;
  });
}

TEST_F(ProcessingPageTest, WithoutBackupsTheFilesAreReplacedInPlace) {
  RunWizardWith(settings_.Path().string(), [&](platform::Dialog& frame) -> bool {
    Click(*StepPageWindow(shell::kDeletionOptionsStep), kMakeBackupsBox);
    GoToProcessing(frame);
    platform::PumpMessages();
    for (const char* name : {"a.htm", "b.htm", "c.HTM"}) {
      EXPECT_TRUE(std::filesystem::exists(site_.Path() / name)) << name;
      EXPECT_FALSE(std::filesystem::exists(site_.Path() / (std::string(name) + ".bak"))) << name;
    }
    return false;
  });
}

}  // namespace
}  // namespace hrefwise::rewrite
