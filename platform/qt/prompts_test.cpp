// Scripted prompts, the help address shown in the help window, and the shell.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/testing/test_harness.h"
#include "platform/ui.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class PromptsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::EnsureApplication(); }
};

TEST_F(PromptsTest, ScriptedAnswersAreGivenInOrderAndEveryCallIsRecorded) {
  // From here on the platform's prompt calls are answered from the queues below and recorded, so
  // no dialog waits for a user.
  testing::ScriptedPrompts prompts;
  prompts.messageBoxAnswers = {Answer::No};
  prompts.fileAnswers = {FileSelection{"/web", {"a.htm", "b.htm"}}};
  prompts.folderAnswers = {std::string("/web/sub")};
  // The 2 is the default button, counted from one: No in a Yes/No box. The second call below
  // therefore also gives No, although the queue is empty by then.
  const MessageBoxRequest question{"Now the changes will be applied permanently",
                                   "Hrefwise",
                                   MessageButtons::YesNo,
                                   MessageIcon::Question,
                                   2,
                                   false};
  EXPECT_EQ(ShowMessageBox(nullptr, question), Answer::No);
  EXPECT_EQ(ShowMessageBox(nullptr, question), Answer::No);  // unscripted: its default button
  // Just the second call counts as unscripted, yet both requests are recorded.
  EXPECT_EQ(prompts.unscriptedMessageBoxes, 1);
  ASSERT_EQ(prompts.messageBoxes.size(), 2u);
  EXPECT_EQ(prompts.messageBoxes[0].caption, "Hrefwise");
  EXPECT_EQ(prompts.messageBoxes[0].icon, MessageIcon::Question);

  const OpenFileRequest request{"Add File(s)", {{"HTML Files (*.htm)", "*.htm"}}, true, {}};
  const auto picked = OpenFileDialog(nullptr, request);
  ASSERT_TRUE(picked.has_value());
  // Paths joins the folder with each name, so "/web" and "a.htm" become "/web/a.htm", in the order
  // of the selection.
  EXPECT_EQ(picked->Paths(), (std::vector<std::string>{"/web/a.htm", "/web/b.htm"}));
  EXPECT_FALSE(OpenFileDialog(nullptr, request).has_value());  // nothing queued: cancelled
  ASSERT_EQ(prompts.fileDialogs.size(), 2u);
  EXPECT_EQ(prompts.fileDialogs[0].title, "Add File(s)");
  EXPECT_EQ(prompts.fileDialogs[0].filters.front().second, "*.htm");
  EXPECT_TRUE(prompts.fileDialogs[0].multipleSelection);

  EXPECT_EQ(BrowseForFolder(nullptr, "Add Folder(s)", "/web"),
            std::optional<std::string>("/web/sub"));
  // The one folder answer is used up, so this call reads as cancelled, but it is still recorded as
  // the second request.
  EXPECT_EQ(BrowseForFolder(nullptr, "Add Folder(s)", ""), std::nullopt);
  ASSERT_EQ(prompts.folderDialogs.size(), 2u);
  EXPECT_EQ(prompts.folderDialogs[0].startFolder, "/web");
  EXPECT_TRUE(ShellOpen(nullptr, "mailto:someone@example.com"));
  EXPECT_TRUE(StartProgram("/opt/Hrefwise/../Reverto/reverto"));
  // The address is recorded as it was passed, with its backslash and window name. Mapping it to a
  // page is the work of the real backend, which HelpWindowTest covers.
  ShowHelp("/opt/Hrefwise\\UserGuide.chm::/Files/step4.htm>MainWnd");
  EXPECT_EQ(prompts.shellOpens, std::vector<std::string>{"mailto:someone@example.com"});
  EXPECT_EQ(prompts.programStarts, std::vector<std::string>{"/opt/Hrefwise/../Reverto/reverto"});
  EXPECT_EQ(prompts.helpRequests,
            std::vector<std::string>{"/opt/Hrefwise\\UserGuide.chm::/Files/step4.htm>MainWnd"});
}

TEST_F(PromptsTest, StartingAProgramThatIsNotThereFails) {
  // No scripted prompts exist here, so the call reaches the backend, whose detached start reports
  // that the program could not be started.
  EXPECT_FALSE(StartProgram("/nonexistent/folder/Reverto/reverto"));
}

class HelpWindowTest : public PromptsTest {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's pages.
    folder_ = fs::temp_directory_path() / ("platform-help-" + std::to_string(::getpid()));
    fs::create_directories(folder_ / "UserGuide" / "Files");
    Write("step1.htm",
          "<html><body><p>First step</p><a href=\"step2.htm\">next</a>"
          "<a href=\"http://example.com/\">site</a></body></html>");
    Write("step2.htm", "<html><body><p>Second step</p><a href=\"gone.htm\">x</a></body></html>");
  }
  // Removes the whole tree, so each test starts with the two pages SetUp writes.
  void TearDown() override { fs::remove_all(folder_); }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(folder_ / "UserGuide" / "Files" / name) << text;
  }
  // Builds a help address for a topic: the folder, a backslash, the help file, the topic's path in
  // it and the window name after ">". No UserGuide.chm is ever created; the pages lie in a plain
  // folder called UserGuide beside where it would be.
  std::string Address(const std::string& topic) const {
    return folder_.string() + "\\UserGuide.chm::/Files/" + topic + ">MainWnd";
  }
  // The file that Address of the same name must map to: "UserGuide.chm::/Files/step1.htm" becomes
  // "UserGuide/Files/step1.htm" in the same folder.
  std::string Page(const std::string& name) const {
    return (folder_ / "UserGuide" / "Files" / name).string();
  }
  fs::path folder_;
};

TEST_F(HelpWindowTest, ShowsThePageOfTheAddressAndFollowsItsLinks) {
  ShowHelp(Address("step1.htm"));  // the backend's own help window
  EXPECT_TRUE(testing::IsHelpWindowShown());
  EXPECT_EQ(testing::HelpWindowTitle(), "Hrefwise Help");
  EXPECT_EQ(testing::HelpWindowPage(), Page("step1.htm"));
  EXPECT_NE(testing::HelpWindowText().find("First step"), std::string::npos);

  testing::FollowHelpLink("step2.htm");
  EXPECT_EQ(testing::HelpWindowPage(), Page("step2.htm"));
  // Back and forward are checked in a row, since forward has a page to go to only after a step
  // back.
  testing::HelpBack();
  EXPECT_EQ(testing::HelpWindowPage(), Page("step1.htm"));
  testing::HelpForward();
  EXPECT_EQ(testing::HelpWindowPage(), Page("step2.htm"));

  {
    testing::ScriptedPrompts prompts;  // external links go to the user's browser
    testing::FollowHelpLink("http://example.com/");
    EXPECT_EQ(prompts.shellOpens, std::vector<std::string>{"http://example.com/"});
  }
  // The external link went to the shell alone, so the help window still shows the page it was
  // followed from.
  EXPECT_EQ(testing::HelpWindowPage(), Page("step2.htm"));

  ShowHelp(Address("step7.htm"));  // the same window, with a clear text for a missing page
  EXPECT_TRUE(testing::IsHelpWindowShown());
  EXPECT_NE(testing::HelpWindowText().find("not found"), std::string::npos);
  // A missing page must not leave the window stuck on its "not found" text.
  ShowHelp(Address("step1.htm"));
  EXPECT_NE(testing::HelpWindowText().find("First step"), std::string::npos);
}

}  // namespace
}  // namespace platform
