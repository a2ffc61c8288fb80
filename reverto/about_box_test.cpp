/*
 * Tests the About box through simulated user input: its look when opened from the main window,
 * what closes it, what its links open, and pictures of both windows. Running a modal box blocks
 * the test, so each test first registers its work with WhenModalShown and then opens the box. That
 * work, or a command it posts, must end the box, or the test would not return. Shell calls and
 * message boxes are recorded in the fixture's `prompts_` and checked afterwards.
 */
#include "reverto/about_box.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/testing/test_harness.h"
#include "platform/ui.h"
#include "reverto/resources/about_dialog.h"
#include "reverto/resources/main_dialog.h"
#include "reverto/window_test_support.h"
#include "shared/fs/file_system.h"

namespace reverto {
namespace {

using namespace reverto::resources;
using platform::testing::Click;
using platform::testing::Key;
using platform::testing::PressKey;
using platform::testing::ViewControl;

class AboutBoxTest : public testing::WindowTest {
 protected:
  // Runs the box, lets `action` work on it, then posts an OK command as a sentinel. The
  // sentinel reaches the box only when the action left it open: a box that the action
  // closed is gone before its posted commands arrive. Tells whether the action closed it.
  bool ActionClosesTheBox(const std::function<void(platform::Dialog&)>& action) {
    // Separates the sentinel from an OK command caused by the action itself: a click on OK is
    // handled while this is still false and so is not counted.
    bool actionDone = false;
    bool sentinelArrived = false;
    platform::testing::WhenModalShown([&](platform::Dialog& box) {
      action(box);
      actionDone = true;
      // Posted, not sent, so it is handled after this callback has returned.
      box.PostCommand(kAboutOkButton, platform::kClicked);
    });
    platform::RunModalDialog(
        AboutDialog(),
        [&](platform::Dialog& box, const platform::Message& message) {
          if (actionDone && message.kind == platform::MessageKind::Command &&
              message.id == kAboutOkButton) {
            sentinelArrived = true;
          }
          // The sentinel is passed on too, so it closes a box that the action left open and
          // RunModalDialog returns. With Esc the box stays, the sentinel arrives and the result is
          // false; with OK the box is gone first and the result is true.
          return AboutBoxProc(box, message);
        },
        nullptr);
    return !sentinelArrived;
  }
};

TEST_F(AboutBoxTest, OpensFromTheMainWindowWithItsColoursAndLinkLines) {
  RunWindow(shared::fs::RealFileSystem(), [](platform::Dialog& window) {
    // Proves that the callback ran; without it, a box that failed to open would skip all the
    // checks inside unnoticed.
    bool seen = false;
    platform::testing::WhenModalShown([&](platform::Dialog& box) {
      seen = true;
      EXPECT_EQ(box.TemplateId(), kAboutDialogId);
      EXPECT_EQ(box.Text(), "About Reverto");
      ASSERT_NE(box.Parent(), nullptr);
      EXPECT_EQ(box.Parent()->TemplateId(), kMainDialogId);
      const auto version = ViewControl(box, kAboutVersionText);
      EXPECT_EQ(version.shownText, "Reverto\nVersion 1.01a");
      EXPECT_EQ(version.textColour, platform::Rgb(127, 31, 0));
      EXPECT_FALSE(version.clickable);
      // The notice has no colour set by the box, so it shows the system's text colour.
      EXPECT_EQ(ViewControl(box, kAboutNoticeText).textColour,
                platform::GetSystemColour(platform::SystemColour::Text));
      for (const int line : {kAboutWebLink, kAboutMailLink, kAboutVisitLink}) {
        const auto view = ViewControl(box, line);
        EXPECT_EQ(view.textColour, platform::Rgb(0, 31, 191)) << line;
        EXPECT_TRUE(view.clickable) << line;
        EXPECT_TRUE(view.hasCursor) << line;
      }
      EXPECT_EQ(ViewControl(box, kAboutWebLink).shownText, kShownWebAddress);
      EXPECT_EQ(ViewControl(box, kAboutVisitLink).shownText, kShownWebAddress);
      EXPECT_EQ(ViewControl(box, kAboutMailLink).shownText, kMailAddress);
      // Ends the modal loop, which lets the click on the About button below return.
      Click(box, kAboutOkButton);
    });
    Click(window, kAboutButton);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(window.IsShown());  // the main window stays
  });
}

TEST_F(AboutBoxTest, OkEnterAndTheCloseBoxCloseItAndEscDoesNot) {
  // One way of acting on the box and whether it should close it; `what` names the case in a
  // failure.
  struct Case {
    const char* what;
    std::function<void(platform::Dialog&)> action;
    bool closes;
  };
  const Case cases[] = {
      {"OK", [](platform::Dialog& box) { Click(box, kAboutOkButton); }, true},
      {"Enter", [](platform::Dialog& box) { PressKey(box, Key::Enter); }, true},
      {"close box", [](platform::Dialog& box) { platform::testing::RequestClose(box); }, true},
      {"Esc", [](platform::Dialog& box) { PressKey(box, Key::Escape); }, false},
      {"a link line", [](platform::Dialog& box) { Click(box, kAboutWebLink); }, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ActionClosesTheBox(c.action), c.closes) << c.what;
  }
}

TEST_F(AboutBoxTest, TheLinkLinesOpenTheWebAddressAndTheMailAddress) {
  // The second round makes the shell fail: the same addresses must be tried, and the user must see
  // no message about it.
  for (const bool shellWorks : {true, false}) {
    // The fixture's record lasts over both rounds, so the first round's entries are dropped.
    prompts_.shellOpens.clear();
    prompts_.shellOpenSucceeds = shellWorks;
    EXPECT_FALSE(ActionClosesTheBox([](platform::Dialog& box) {
      Click(box, kAboutVisitLink);
      Click(box, kAboutWebLink);
      Click(box, kAboutMailLink);
      Click(box, kAboutVersionText);  // not a link: nothing happens
    }));
    // The visit line and the web line open the same address, hence the two equal entries, in the
    // order of the clicks.
    EXPECT_EQ(prompts_.shellOpens, (std::vector<std::string>{"http://www.hrefwise.example/",
                                                             "http://www.hrefwise.example/",
                                                             "mailto:info@hrefwise.example"}));
    EXPECT_TRUE(prompts_.messageBoxes.empty());
  }
}

// Renders both windows to PNG files in the build folder, to be looked at.
TEST_F(AboutBoxTest, ScreenshotsOfBothWindows) {
  // REVERTO_SHOT_DIR is a macro set outside this code; create_directories accepts a folder that is
  // already there.
  const std::filesystem::path folder = REVERTO_SHOT_DIR;
  std::filesystem::create_directories(folder);
  RunWindow(shared::fs::RealFileSystem(), [&](platform::Dialog& window) {
    // Gives the folder field some text for the picture; the backup run is not started.
    window.SetControlText(kFolderEdit, "/home/user/site");
    EXPECT_TRUE(
        platform::testing::SaveScreenshot(window, (folder / "reverto_main_window.png").string()));
    platform::testing::WhenModalShown([&](platform::Dialog& box) {
      EXPECT_TRUE(
          platform::testing::SaveScreenshot(box, (folder / "reverto_about_box.png").string()));
      Click(box, kAboutOkButton);
    });
    Click(window, kAboutButton);
  });
  // file_size throws for a missing file, so a picture that was not written fails the test as an
  // empty one does.
  EXPECT_GT(std::filesystem::file_size((folder / "reverto_main_window.png").string()), 0u);
  EXPECT_GT(std::filesystem::file_size((folder / "reverto_about_box.png").string()), 0u);
}

}  // namespace
}  // namespace reverto
