// The scan page in the running wizard, offscreen: the log, the bars, the status and the
// frame's buttons after a scan, after Esc in either pass, and for a list that is too long.
#include "hrefwise/scan/scan_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "hrefwise/resources/dialogs/file_list_dialog.h"
#include "hrefwise/resources/dialogs/frame_dialog.h"
#include "hrefwise/resources/dialogs/scan_dialog.h"
#include "hrefwise/resources/dialogs/search_options_dialog.h"
#include "hrefwise/scan/saved_from.h"
#include "hrefwise/scan/scan_driver.h"
#include "hrefwise/setup/file_list_page.h"
#include "hrefwise/shell/step_table.h"
#include "hrefwise/shell/wizard_frame.h"
#include "hrefwise/shell/wizard_test_support.h"
#include "platform/testing/test_harness.h"
#include "platform/ui.h"

namespace hrefwise::scan {
namespace {

using namespace hrefwise::resources;
using platform::testing::Click;
using platform::testing::ScriptedPrompts;
using shell::StepPageWindow;
using shell::testing::ListLines;
using shell::testing::RunWizardWith;
using shell::testing::TempFolder;

constexpr std::string_view kFoundEnd = " broken URL(s) found";

class ScanPageTest : public ::testing::Test {
 protected:
  ScanPageTest() {
    shell::testing::UseSettingsFolder(settings_.Path().string());
    site_.WriteFile("a.htm", "<a href=\"b.htm\">b</a> <a href=\"gone.htm\">x</a>");
    site_.WriteFile("b.htm", "<img src=\"missing.gif\"><a href=\"a.htm\">a</a>");
    site_.WriteFile("logo.gif", "GIF89a");
    site_.WriteFile("style.css", "body { background: url(nothing.gif) }");
  }

  // From the welcome page to the scan page with `folder` in the list; the scan has not
  // run yet when this returns (its start command waits in the queue).
  void GoToScan(platform::Dialog& frame, const std::string& folder, bool savedFrom) {
    Click(frame, kFrameNextButton);
    prompts_.folderAnswers.push_back(folder);
    Click(*StepPageWindow(shell::kFileListStep), kAddFoldersButton);
    Click(frame, kFrameNextButton);
    platform::Dialog& options = *StepPageWindow(shell::kSearchOptionsStep);
    if ((options.IsButtonChecked(kSavedFromCommentBox) != 0) != savedFrom) {
      Click(options, kSavedFromCommentBox);
    }
    Click(frame, kFrameNextButton);
    ASSERT_EQ(shell::CurrentStep(), shell::kScanStep);
  }

  static std::vector<std::string> Log(platform::Dialog& page) {
    return ListLines(page, kScanLogList);
  }

  TempFolder settings_{"scanpage_settings"};
  TempFolder site_{"scanpage_site"};
  ScriptedPrompts prompts_;
};

TEST_F(ScanPageTest, AScanLogsBothPassesAndOpensTheWayOn) {
  RunWizardWith(settings_.Path().string(), [&](platform::Dialog& frame) -> bool {
    GoToScan(frame, site_.Path().string(), /*savedFrom=*/true);
    platform::Dialog& page = *StepPageWindow(shell::kScanStep);
    // Shown and painted, the scan not yet run: both buttons off, the bars at their start.
    EXPECT_FALSE(frame.IsControlEnabled(kFrameNextButton));
    EXPECT_FALSE(frame.IsControlEnabled(kFramePreviousButton));
    EXPECT_EQ(page.ControlText(kScanStatusText), "Press ESC to stop");
    EXPECT_EQ(page.ProgressRange(kScanFileProgress), std::make_pair(0, 2));
    EXPECT_EQ(page.ProgressPosition(kScanFileProgress), 1);  // half full
    EXPECT_EQ(page.ProgressRange(kScanStepProgress), std::make_pair(0, 1));
    EXPECT_EQ(page.ProgressPosition(kScanStepProgress), 0);  // empty
    EXPECT_EQ(page.ListCount(kScanLogList), 0);

    platform::PumpMessages();
    const std::vector<std::string> log = Log(page);
    // Pass one: its header and one line per page; pass two: its header and one line per
    // scanned file (the picture gets none), each ending with its count.
    EXPECT_EQ(log.size(), 7u);
    if (log.size() != 7u)
      return false;
    EXPECT_EQ(log[0], kSavedFromHeader);
    EXPECT_NE(log[1].find("a.htm"), std::string::npos);
    EXPECT_NE(log[2].find("b.htm"), std::string::npos);
    EXPECT_EQ(log[3], kBrokenLinksHeader);
    for (std::size_t i = 4; i < log.size(); ++i) {
      EXPECT_TRUE(log[i].ends_with(kFoundEnd)) << log[i];
      EXPECT_EQ(log[i].find("logo.gif"), std::string::npos) << log[i];
    }
    const LinkTable& table = shell::WizardRun()->table();
    EXPECT_GT(table.recordCount(), 0);
    EXPECT_EQ(page.ControlText(kScanStatusText),
              "Done (" + std::to_string(table.recordCount()) + " change(s) in 4 file(s))");
    EXPECT_TRUE(frame.IsControlEnabled(kFrameNextButton));
    EXPECT_TRUE(frame.IsControlEnabled(kFramePreviousButton));
    EXPECT_EQ(frame.FocusedControl(), kFrameNextButton);
    EXPECT_EQ(page.ProgressRange(kScanFileProgress), std::make_pair(0, 4));
    EXPECT_EQ(page.ProgressPosition(kScanFileProgress), 4);
    // The other buttons of the frame came back after the busy passes.
    EXPECT_TRUE(frame.IsControlEnabled(kFrameExitButton));
    EXPECT_TRUE(frame.IsControlEnabled(kFrameHelpButton));

    // The sideways range is the widest line + 180 and was set to the list.
    int widest = 0;
    for (const std::string& line : log) {
      widest = std::max(widest, page.TextWidth(line));
    }
    EXPECT_EQ(LogExtent(), widest + 180);
    EXPECT_EQ(page.ListHorizontalExtent(kScanLogList), widest + 180);

    // Shown again, the page scans afresh from an empty table.
    const std::int32_t records = table.recordCount();
    Click(frame, kFramePreviousButton);
    Click(frame, kFrameNextButton);
    EXPECT_EQ(table.recordCount(), 0);
    EXPECT_EQ(page.ListCount(kScanLogList), 0);
    platform::PumpMessages();
    EXPECT_EQ(table.recordCount(), records);
    EXPECT_EQ(Log(page), log);
    return false;
  });
}

TEST_F(ScanPageTest, AScanWithoutRecordsLeavesOnlyPreviousAndStartsWithPassTwo) {
  TempFolder plain("scanpage_plain");
  plain.WriteFile("only.htm", "<p>No links here.</p>");
  plain.WriteFile("picture.png", "PNG");
  RunWizardWith(settings_.Path().string(), [&](platform::Dialog& frame) -> bool {
    GoToScan(frame, plain.Path().string(), /*savedFrom=*/false);
    platform::Dialog& page = *StepPageWindow(shell::kScanStep);
    platform::PumpMessages();
    const std::vector<std::string> log = Log(page);
    EXPECT_EQ(log.size(), 2u);
    if (log.size() != 2u)
      return false;
    EXPECT_EQ(log[0], kBrokenLinksHeader);
    EXPECT_TRUE(log[1].ends_with(std::string(" 0") + std::string(kFoundEnd))) << log[1];
    EXPECT_EQ(page.ControlText(kScanStatusText), "Done (0 change(s) in 2 file(s))");
    EXPECT_FALSE(frame.IsControlEnabled(kFrameNextButton));
    EXPECT_TRUE(frame.IsControlEnabled(kFramePreviousButton));
    EXPECT_EQ(frame.FocusedControl(), kFramePreviousButton);
    EXPECT_EQ(page.ProgressPosition(kScanFileProgress), 2);  // the picture advanced it
    return false;
  });
}

// The wizard ranks files of the same name as hrefwise-cli does: a page moved out of
// c-api/ gets its links repaired into c-api/, by its folders and by its other links.
TEST_F(ScanPageTest, APageMovedAwayGetsTheBestFilesOfTheSameName) {
  TempFolder moved("scanpage_moved");
  moved.WriteFile("_moved/sub/p.htm",
                  "<a href=\"intro.htm\">i</a> <a href=\"index.htm?x#top\">c</a> "
                  "<a href=\"../library/sys.htm\">s</a>");
  for (const char* file : {"index.htm", "a/index.htm", "c-api/index.htm", "c-api/intro.htm",
                           "c-api/sys.htm", "library/sys.htm"}) {
    moved.WriteFile(file, "<p>page</p>");
  }
  RunWizardWith(settings_.Path().string(), [&](platform::Dialog& frame) -> bool {
    GoToScan(frame, moved.Path().string(), /*savedFrom=*/false);
    platform::PumpMessages();
    std::vector<std::string> proposals;
    for (const LinkRecord& record : shell::WizardRun()->table().records()) {
      proposals.emplace_back(record.newText());
    }
    EXPECT_EQ(proposals,
              (std::vector<std::string>{"../../c-api/intro.htm", "../../c-api/index.htm?x#top",
                                        "../../library/sys.htm"}));
    return false;
  });
}

TEST_F(ScanPageTest, TheModernLinksBoxCountsTheNextTimeTheScanRuns) {
  site_.WriteFile("c.htm", "<img srcset=\"logo.gif 1x, lost.gif 2x\"><video poster=lost.jpg>");
  RunWizardWith(settings_.Path().string(), [&](platform::Dialog& frame) -> bool {
    GoToScan(frame, site_.Path().string(), /*savedFrom=*/false);
    platform::PumpMessages();
    const auto kinds = [] {
      std::vector<LinkKind> found;
      for (const LinkRecord& record : shell::WizardRun()->table().records()) {
        if (record.kind != LinkKind::Tag) {
          found.push_back(record.kind);
        }
      }
      return found;
    };
    EXPECT_TRUE(kinds().empty());
    // Back to the options, the box ticked, forward again: the new scan takes them.
    Click(frame, kFramePreviousButton);
    Click(*StepPageWindow(shell::kSearchOptionsStep), kModernLinksBox);
    Click(frame, kFrameNextButton);
    platform::PumpMessages();
    EXPECT_EQ(kinds(), (std::vector<LinkKind>{LinkKind::Srcset, LinkKind::Attribute}));
    return false;
  });
}

TEST_F(ScanPageTest, EscInEitherPassStopsTheScan) {
  struct Case {
    bool savedFrom;
    bool brokenLinksHeaderLogged;
  };
  for (const Case c : {Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(c.savedFrom ? "pass one" : "pass two");
    RunWizardWith(settings_.Path().string(), [&](platform::Dialog& frame) -> bool {
      GoToScan(frame, site_.Path().string(), c.savedFrom);
      platform::Dialog& page = *StepPageWindow(shell::kScanStep);
      platform::testing::InjectEscape();  // pressed while the scan runs
      platform::PumpMessages();
      const std::vector<std::string> log = Log(page);
      EXPECT_EQ(std::count(log.begin(), log.end(), std::string(kBrokenLinksHeader)),
                c.brokenLinksHeaderLogged ? 1 : 0);
      EXPECT_EQ(page.ControlText(kScanStatusText), "Stopped");
      EXPECT_FALSE(frame.IsControlEnabled(kFrameNextButton));
      EXPECT_TRUE(frame.IsControlEnabled(kFramePreviousButton));
      EXPECT_EQ(frame.FocusedControl(), kFramePreviousButton);
      EXPECT_TRUE(frame.IsControlEnabled(kFrameExitButton));
      if (c.savedFrom) {
        EXPECT_EQ(shell::WizardRun()->table().recordCount(), 0);  // pass two never ran
      }
      return false;
    });
  }
}

// One huge page: the page's thread leaves the scanning to a worker and keeps answering
// the window while it waits for the page, so an Esc pressed meanwhile stops the scan, and
// the page it waited for gives nothing.
TEST_F(ScanPageTest, EscStopsTheScanOfASingleHugePage) {
  TempFolder huge("scanpage_huge");
  std::string page;
  for (int i = 0; page.size() < 6'000'000; ++i) {
    page += "<a href=\"gone" + std::to_string(i % 1000) + ".htm\">x</a>\n";
  }
  huge.WriteFile("huge.htm", page);
  RunWizardWith(settings_.Path().string(), [&](platform::Dialog& frame) -> bool {
    GoToScan(frame, huge.Path().string(), /*savedFrom=*/false);
    platform::Dialog& scan = *StepPageWindow(shell::kScanStep);
    platform::testing::InjectEscape();  // pressed while the scan runs
    platform::PumpMessages();
    EXPECT_EQ(Log(scan), std::vector<std::string>{std::string(kBrokenLinksHeader)});
    EXPECT_EQ(scan.ControlText(kScanStatusText), "Stopped");
    EXPECT_EQ(shell::WizardRun()->table().recordCount(), 0);
    EXPECT_FALSE(frame.IsControlEnabled(kFrameNextButton));
    EXPECT_TRUE(frame.IsControlEnabled(kFramePreviousButton));
    EXPECT_FALSE(shell::WizardRun()->InUse());
    return false;
  });
}

TEST_F(ScanPageTest, AListOfMoreThan65535FilesIsRefusedAndOneFewerIsScanned) {
  TempFolder many("scanpage_many");
  for (int i = 0; i < 65536; ++i) {
    std::ofstream(many.Path() / ("f" + std::to_string(i) + ".txt"));
  }
  RunWizardWith(settings_.Path().string(), [&](platform::Dialog& frame) -> bool {
    GoToScan(frame, many.Path().string(), /*savedFrom=*/false);
    platform::Dialog& page = *StepPageWindow(shell::kScanStep);
    EXPECT_EQ(prompts_.messageBoxes.size(), 1u);
    if (prompts_.messageBoxes.empty())
      return false;
    const ScriptedPrompts::MessageBoxCall& refusal = prompts_.messageBoxes[0];
    EXPECT_EQ(refusal.text, kTooManyFilesMessage);
    EXPECT_EQ(refusal.caption, "Hrefwise");
    EXPECT_EQ(refusal.icon, platform::MessageIcon::Error);
    EXPECT_EQ(refusal.ownerTemplateId, kScanDialogId);
    platform::PumpMessages();  // no scan was started
    EXPECT_EQ(page.ListCount(kScanLogList), 0);
    EXPECT_EQ(page.ControlText(kScanStatusText), "Press ESC to stop");
    EXPECT_FALSE(frame.IsControlEnabled(kFrameNextButton));
    EXPECT_TRUE(frame.IsControlEnabled(kFramePreviousButton));

    Click(frame, kFramePreviousButton);
    Click(frame, kFramePreviousButton);
    platform::Dialog& files = *StepPageWindow(shell::kFileListStep);
    platform::testing::UserSelectListItems(files, kFileListBox, {0});
    Click(files, kRemoveButton);
    EXPECT_EQ(shell::WizardRun()->files().Count(), 65535u);
    Click(frame, kFrameNextButton);
    Click(frame, kFrameNextButton);
    platform::PumpMessages();
    EXPECT_EQ(prompts_.messageBoxes.size(), 1u);
    EXPECT_EQ(page.ControlText(kScanStatusText), "Done (0 change(s) in 65535 file(s))");
    EXPECT_EQ(Log(page), std::vector<std::string>{std::string(kBrokenLinksHeader)});
    return false;
  });
}

}  // namespace
}  // namespace hrefwise::scan
