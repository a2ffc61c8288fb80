// A whole job through the wizard, offscreen, on a copy of the example site: the folder
// added, the scan, changes on the results page (typed, browsed, relative, Do not change,
// emptied), treatments chosen, the question answered and the files processed. The scan
// must show what hrefwise-cli scan prints, and every rewritten file and backup must be
// byte for byte what hrefwise-cli fix --plan writes for the same decisions. The steps 3,
// 4 and 6 are rendered to PNG files on the way (HREFWISE_SHOTS names their folder).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "hrefwise/cli/cli_test_run.h"
#include "hrefwise/cli/json_writer.h"
#include "hrefwise/cli/scan_output.h"
#include "hrefwise/cli/sha256.h"
#include "hrefwise/resources/dialogs/deletion_options_dialog.h"
#include "hrefwise/resources/dialogs/file_list_dialog.h"
#include "hrefwise/resources/dialogs/frame_dialog.h"
#include "hrefwise/resources/dialogs/processing_dialog.h"
#include "hrefwise/resources/dialogs/results_dialog.h"
#include "hrefwise/resources/dialogs/scan_dialog.h"
#include "hrefwise/review/results_page.h"
#include "hrefwise/scan/scan_page.h"
#include "hrefwise/setup/file_list_page.h"
#include "hrefwise/shell/step_table.h"
#include "hrefwise/shell/wizard_frame.h"
#include "hrefwise/shell/wizard_test_support.h"
#include "platform/resources.h"
#include "platform/testing/test_harness.h"
#include "platform/ui.h"
#include "tests/support/file_tree.h"

namespace hrefwise::rewrite {
namespace {

using namespace hrefwise::resources;
using platform::testing::Click;
using platform::testing::ScriptedPrompts;
using platform::testing::TypeText;
using shell::StepPageWindow;
using shell::testing::ListLines;
using shell::testing::RunWizardWith;
using shell::testing::TempFolder;

namespace fs = std::filesystem;
using Tree = test_support::FileTree;
using test_support::ReadFileTree;
using test_support::ReadWholeFile;
using test_support::WriteFileTree;

int LineOf(platform::Dialog& page, std::string_view start) {
  for (int i = 0; i < page.ListCount(kResultsList); ++i) {
    if (page.ListText(kResultsList, i).starts_with(start)) {
      return i;
    }
  }
  ADD_FAILURE() << "no line begins with " << start;
  return 0;
}

// The step pictures, read from the source tree, so that the renderings show them.
void RegisterStepPictures() {
  static std::vector<std::string> kept;
  const fs::path folder = fs::path(HREFWISE_SOURCE_DIR) / "hrefwise/resources/pictures";
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".gif") {
      continue;
    }
    kept.push_back(ReadWholeFile(entry.path()));
    const std::string& bytes = kept.back();
    platform::RegisterResource(platform::kGifResourceType, std::stoi(name),
                               {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  }
}

// The pictures go where HREFWISE_SHOTS names, else into the system's temporary folder,
// never into the folder the test was started from (a source tree).
std::string ShotPath(const std::string& name) {
  const char* folder = std::getenv("HREFWISE_SHOTS");
  return (folder != nullptr ? std::filesystem::path(folder)
                            : std::filesystem::temp_directory_path()) /
         name;
}

// The fix options that match the choices made on the link deletion options page.
constexpr const char* kFixOptions =
    " --text-links=text --image-urls=replace --image-url=img/logo.gif --background-urls=empty";

// From the welcome step: adds `folder` through the folder dialog's scripted answer, goes
// on past the search properties and lets the scan run (it runs from a posted command).
void AddFolderAndScan(platform::Dialog& frame, ScriptedPrompts& prompts,
                      const std::string& folder) {
  Click(frame, kFrameNextButton);
  prompts.folderAnswers.push_back(folder);
  Click(*StepPageWindow(shell::kFileListStep), kAddFoldersButton);
  Click(frame, kFrameNextButton);
  Click(frame, kFrameNextButton);
  platform::PumpMessages();
}

TEST(WizardJob, AJobThroughThePagesWritesWhatTheCommandLineWritesForTheSameDecisions) {
  TempFolder settings("job_settings");
  shell::testing::UseSettingsFolder(settings.Path().string());
  TempFolder work("job");
  // A short folder name keeps the lines of the logs short enough to read in the shots.
  const fs::path site = fs::path("/tmp") / ("hw" + std::to_string(getpid()));
  fs::remove_all(site);
  fs::copy(fs::path(HREFWISE_SOURCE_DIR) / "examples/site", site, fs::copy_options::recursive);
  const Tree original = ReadFileTree(site);
  const std::string cliScan =
      cli::testing::Cli("scan " + cli::testing::ShellQuote(site.string())).out;
  RegisterStepPictures();

  ScriptedPrompts prompts;
  Tree rewritten;
  std::string plan;
  RunWizardWith(settings.Path().string(), [&](platform::Dialog& frame) -> bool {
    AddFolderAndScan(frame, prompts, site.string());

    // The scan page shows the log and status that the command line prints around the
    // result lines.
    platform::Dialog& scanPage = *StepPageWindow(shell::kScanStep);
    std::vector<std::string> shown = ListLines(scanPage, kScanLogList);
    const std::size_t logLines = shown.size();
    EXPECT_GT(logLines, 2u);
    EXPECT_TRUE(platform::testing::SaveScreenshot(frame, ShotPath("step3_scan.png")));
    Click(frame, kFrameNextButton);
    platform::PumpMessages();
    platform::Dialog& results = *StepPageWindow(shell::kResultsStep);
    for (const std::string& line : ListLines(results, kResultsList)) {
      shown.push_back(line);
    }
    shown.push_back(scanPage.ControlText(kScanStatusText));
    std::string shownText;
    for (const std::string& line : shown) {
      shownText += line + "\n";
    }
    EXPECT_EQ(shownText, cliScan);

    // Typed.
    platform::testing::UserSelectListItems(
        results, kResultsList, {LineOf(results, "DELETE (1 URL(s)): \"img/banner.gif\"")});
    TypeText(results, kReplacementEdit, "img/logo.gif");
    Click(results, kApplyButton);
    // Browsed: a file of the site, made relative to each page.
    platform::testing::UserSelectListItems(
        results, kResultsList, {LineOf(results, "DELETE (1 URL(s)): \"img/paper.gif\"")});
    prompts.fileAnswers.push_back(platform::FileSelection{(site / "img").string(), {"widget.gif"}});
    Click(results, kBrowseButton);
    // Relative: an absolute path typed with the box ticked.
    platform::testing::UserSelectListItems(
        results, kResultsList, {LineOf(results, "DELETE (1 URL(s)): \"img/header.gif\"")});
    TypeText(results, kReplacementEdit, (site / "img/logo.gif").string());
    results.CheckButton(kUseRelativePathBox, 1);
    Click(results, kApplyButton);
    // Do not change.
    platform::testing::UserSelectListItems(
        results, kResultsList,
        {LineOf(results, "REPLACE (1 URL(s)): \"http://www.example.com/style")});
    Click(results, kDoNotChangeButton);
    // Emptied.
    platform::testing::UserSelectListItems(results, kResultsList,
                                           {LineOf(results, "REPLACE (1 URL(s)): \"news.htm\"")});
    TypeText(results, kReplacementEdit, "");
    Click(results, kApplyButton);
    EXPECT_TRUE(platform::testing::SaveScreenshot(frame, ShotPath("step4_results.png")));

    Click(frame, kFrameNextButton);
    platform::Dialog& options = *StepPageWindow(shell::kDeletionOptionsStep);
    Click(options, kTextConvertRadio);
    Click(options, kImageReplaceRadio);
    TypeText(options, kImageUrlEdit, "img/logo.gif");
    Click(options, kBackgroundEmptyRadio);

    // The decisions as a plan for the command line: the table as it stands now.
    std::vector<cli::PlanEntry> entries;
    for (const std::string& path : shell::WizardRun()->files().Entries()) {
      const std::string bytes = original.at(fs::relative(path, site).string());
      entries.push_back({path, static_cast<std::int64_t>(bytes.size()), cli::Sha256Hex(bytes)});
    }
    cli::JsonWriter json(plan);
    json.BeginObject();
    cli::WriteScanMembers(json, shell::WizardRun()->files(), shell::WizardRun()->table(), {},
                          scanPage.ControlText(kScanStatusText), entries);
    json.EndObject();

    prompts.messageBoxAnswers.push_back(platform::Answer::No);  // the question: not yet
    Click(frame, kFrameNextButton);
    EXPECT_EQ(shell::CurrentStep(), shell::kDeletionOptionsStep);
    prompts.messageBoxAnswers.push_back(platform::Answer::Yes);
    Click(frame, kFrameNextButton);
    EXPECT_EQ(shell::CurrentStep(), shell::kProcessingStep);
    platform::PumpMessages();
    platform::Dialog& processing = *StepPageWindow(shell::kProcessingStep);
    EXPECT_EQ(ListLines(processing, kProcessingLogList).size(), 6u);  // the handled files
    EXPECT_TRUE(processing.ControlText(kProcessingStatusText).starts_with("Done ("));
    EXPECT_TRUE(platform::testing::SaveScreenshot(frame, ShotPath("step6_processing.png")));
    rewritten = ReadFileTree(site);

    Click(frame, kFrameNextButton);  // start over: the welcome page and an empty list
    EXPECT_EQ(shell::CurrentStep(), shell::kWelcomeStep);
    EXPECT_EQ(shell::WizardRun()->files().Count(), 0u);
    return false;
  });

  // The decisions changed the documents, and the backups hold the originals.
  EXPECT_NE(rewritten.at("index.htm"), original.at("index.htm"));
  EXPECT_EQ(rewritten.at("index.htm.bak"), original.at("index.htm"));
  EXPECT_EQ(rewritten.count("img/logo.gif.bak"), 0u);

  WriteFileTree(site, original);
  const fs::path planFile = work.Path() / "plan.json";
  std::ofstream(planFile, std::ios::binary) << plan;
  const int status =
      std::system((std::string(HREFWISE_CLI_PATH) + " fix --quiet --plan=" + planFile.string() +
                   kFixOptions + " " + site.string() + " > " + (work.Path() / "fix.out").string())
                      .c_str());
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(ReadFileTree(site), rewritten);
  fs::remove_all(site);
}

// What is typed or picked on the results page and on the link deletion options page is
// UTF-8: a UTF-16 page gets its characters, and a quote in a picked name does not end the
// value.
TEST(WizardJob, TypedAndPickedTextsReachAUtf16PageAsTheirCharacters) {
  TempFolder settings("given_settings");
  shell::testing::UseSettingsFolder(settings.Path().string());
  TempFolder work("given");
  const fs::path site = work.Path() / "site";
  const std::string page =
      "<a href=\"gone.htm\">g</a><a href=\"lost.htm\">l</a><img src=\"x.gif\">";
  std::string wide = "\xFF\xFE";
  for (const char ch : page) {
    wide += ch;
    wide += '\0';
  }
  WriteFileTree(site, {{"le.htm", wide},
                       {"dossi\xC3\xA9/x.htm", "<p>"},
                       {"dossi\xC3\xA9/q\"t.htm", "<p>"},
                       {"img/\xC3\xA9t\xC3\xA9.gif", "GIF89a"}});
  ScriptedPrompts prompts;
  std::string written;
  RunWizardWith(settings.Path().string(), [&](platform::Dialog& frame) -> bool {
    AddFolderAndScan(frame, prompts, site.string());
    Click(frame, kFrameNextButton);
    platform::PumpMessages();
    platform::Dialog& results = *StepPageWindow(shell::kResultsStep);
    platform::testing::UserSelectListItems(results, kResultsList,
                                           {LineOf(results, "DELETE (1 URL(s)): \"gone.htm\"")});
    TypeText(results, kReplacementEdit, "dossi\xC3\xA9/x.htm");
    Click(results, kApplyButton);
    platform::testing::UserSelectListItems(results, kResultsList,
                                           {LineOf(results, "DELETE (1 URL(s)): \"lost.htm\"")});
    prompts.fileAnswers.push_back(
        platform::FileSelection{(site / "dossi\xC3\xA9").string(), {"q\"t.htm"}});
    Click(results, kBrowseButton);
    Click(frame, kFrameNextButton);
    platform::Dialog& options = *StepPageWindow(shell::kDeletionOptionsStep);
    Click(options, kImageReplaceRadio);
    TypeText(options, kImageUrlEdit, (site / "img/\xC3\xA9t\xC3\xA9.gif").string());
    prompts.messageBoxAnswers.push_back(platform::Answer::Yes);
    Click(frame, kFrameNextButton);
    platform::PumpMessages();
    written = ReadWholeFile(site / "le.htm");
    return false;
  });
  const std::u16string expected =
      u"\uFEFF<a href=\"dossi\u00E9/x.htm\">g</a><a href=\"dossi\u00E9/q%22t.htm\">l</a>"
      u"<img src=\"img/\u00E9t\u00E9.gif\">";
  std::string bytes;
  for (const char16_t unit : expected) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  EXPECT_EQ(written, bytes);
}

// Paths as long as real sites have them (60 to 120 characters) make every list of the
// job wider than its box: the file list, both logs and the results scroll sideways by
// their widest line + 180 pixels, and the job runs to its end.
TEST(WizardJob, PathsOfRealLengthScrollSidewaysInEveryListAndTheJobRunsThrough) {
  TempFolder settings("job_long_settings");
  shell::testing::UseSettingsFolder(settings.Path().string());
  TempFolder work("job_long");
  const fs::path site = work.Path() / "saved-pages";
  std::vector<std::string> paths;
  for (const std::string name :
       {"about-the-company/our-history.html", "products/household-appliances/washers.htm",
        "products/household-appliances/washing-machines-and-dryers/front-loaders.htm",
        "styles/print-and-screen-stylesheet-for-every-page-of-the-site.css"}) {
    const fs::path file = site / name;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        << "<a href=\"../../a-page-that-was-never-saved-with-the-others.htm\">x</a>"
           "<img src=\"pictures/a-picture-that-is-not-there-any-more.gif\">"
           "body { background: url(missing-background-with-a-long-name.gif) }";
    paths.push_back(file.string());
  }
  for (const std::string& path : paths) {
    ASSERT_GE(path.size(), 60u) << path;
    ASSERT_LE(path.size(), 120u) << path;
  }

  // The widest line of a list, in pixels, + 180.
  const auto widest = [](platform::Dialog& page, int id) {
    int width = 0;
    for (const std::string& line : ListLines(page, id)) {
      width = std::max(width, page.TextWidth(line));
    }
    return width + 180;
  };
  ScriptedPrompts prompts;
  RunWizardWith(settings.Path().string(), [&](platform::Dialog& frame) -> bool {
    Click(frame, kFrameNextButton);
    prompts.folderAnswers.push_back(site.string());
    platform::Dialog& files = *StepPageWindow(shell::kFileListStep);
    Click(files, kAddFoldersButton);
    EXPECT_EQ(files.ListCount(kFileListBox), 4);
    EXPECT_EQ(files.ListHorizontalExtent(kFileListBox), widest(files, kFileListBox));
    Click(frame, kFrameNextButton);
    Click(frame, kFrameNextButton);
    platform::PumpMessages();

    platform::Dialog& scanPage = *StepPageWindow(shell::kScanStep);
    const std::vector<std::string> log = ListLines(scanPage, kScanLogList);
    for (const std::string& path : paths) {
      EXPECT_EQ(std::count_if(
                    log.begin(), log.end(),
                    [&](const std::string& line) { return line.find(path) != std::string::npos; }),
                path.ends_with(".css") ? 1 : 2)  // pages appear in both passes
          << path;
    }
    const int logWidth = widest(scanPage, kScanLogList);
    EXPECT_GT(logWidth, scanPage.ControlRect(kScanLogList).width + 180);
    EXPECT_EQ(scanPage.ListHorizontalExtent(kScanLogList), logWidth);
    EXPECT_EQ(scanPage.ListCaret(kScanLogList), static_cast<int>(log.size()) - 1);
    EXPECT_TRUE(frame.IsControlEnabled(kFrameNextButton));

    Click(frame, kFrameNextButton);
    platform::PumpMessages();
    platform::Dialog& results = *StepPageWindow(shell::kResultsStep);
    EXPECT_GT(results.ListCount(kResultsList), 0);
    EXPECT_EQ(results.ListHorizontalExtent(kResultsList), widest(results, kResultsList));

    Click(frame, kFrameNextButton);
    prompts.messageBoxAnswers.push_back(platform::Answer::Yes);
    Click(frame, kFrameNextButton);
    platform::PumpMessages();
    platform::Dialog& processing = *StepPageWindow(shell::kProcessingStep);
    const std::vector<std::string> processed = ListLines(processing, kProcessingLogList);
    EXPECT_EQ(processed.size(), paths.size());
    EXPECT_EQ(processing.ListHorizontalExtent(kProcessingLogList),
              widest(processing, kProcessingLogList));
    EXPECT_EQ(processing.ListCaret(kProcessingLogList), static_cast<int>(processed.size()) - 1);
    EXPECT_TRUE(processing.ControlText(kProcessingStatusText).starts_with("Done ("));
    EXPECT_TRUE(platform::testing::SaveScreenshot(frame, ShotPath("step6_long_paths.png")));
    return false;
  });
  // The broken links are left as they are: every page comes out as it was, and nothing
  // is written.
  for (const std::string& path : paths) {
    EXPECT_FALSE(fs::exists(path + ".bak")) << path;
  }
}

}  // namespace
}  // namespace hrefwise::rewrite
