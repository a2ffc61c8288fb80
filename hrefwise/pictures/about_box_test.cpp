/*
 * Tests the About box by running it modally over a real frame dialog with scripted prompts in
 * place of the shell. Since a modal run does not return until the box closes, each test first
 * registers a callback with WhenModalShown, which works on the box once it is open. The tests
 * cover the look of the controls, which actions close the box, and what the link lines open.
 * ActionCloses carries the last two, and ends its run with a posted OK if the action has not
 * closed the box.
 */
#include "hrefwise/pictures/about_box.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hrefwise/resources/about_settings.h"
#include "hrefwise/resources/dialogs/about_dialog.h"
#include "hrefwise/resources/dialogs/frame_dialog.h"
#include "platform/dialog.h"
#include "platform/testing/test_harness.h"
#include "platform/ui.h"

namespace hrefwise::pictures {
namespace {

using namespace hrefwise::resources;
namespace pt = platform::testing;

class AboutBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pt::EnsureApplication();
    // The frame serves only as owner, so its handler leaves every message unhandled.
    frame_ = pt::BuildDialog(FrameDialog(),
                             [](platform::Dialog&, const platform::Message&) { return false; });
    ASSERT_NE(frame_, nullptr);
    frame_->Show(true);
  }

  // Opens the box over the frame and lets `action` work on it; then a cancel-proof OK
  // command is posted. It reaches the box only when the action left the box open (a
  // closed box is gone before posted commands arrive). Answers whether the action closed
  // the box.
  bool ActionCloses(const std::function<void(platform::Dialog&)>& action) {
    bool actionDone = false;
    bool okArrived = false;
    // Must be registered before RunModalDialog, which blocks until the box is closed.
    pt::WhenModalShown([&](platform::Dialog& box) {
      action(box);
      actionDone = true;
      box.PostCommand(kAboutOkButton, platform::kClicked);
    });
    platform::RunModalDialog(
        AboutDialog(),
        [&](platform::Dialog& box, const platform::Message& message) {
          // An OK that the action itself clicks arrives while actionDone is still false, so it is
          // not counted; only the posted OK sets okArrived. The message is passed on to
          // AboutBoxProc in both cases, so the posted OK also ends the modal run.
          if (actionDone && message.kind == platform::MessageKind::Command &&
              message.id == kAboutOkButton) {
            okArrived = true;
          }
          return AboutBoxProc(box, message);
        },
        frame_.get());
    return !okArrived;
  }

  // Records the addresses handed to the shell and any message boxes, and lets a test choose
  // whether opening succeeds.
  pt::ScriptedPrompts prompts_;
  std::unique_ptr<platform::Dialog> frame_;
};

TEST_F(AboutBoxTest, OpensOverTheFrameWithItsTextsColoursAndLinkLines) {
  // The checks sit in a callback; without this flag the test would pass even if the box never
  // appeared.
  bool seen = false;
  pt::WhenModalShown([&](platform::Dialog& box) {
    seen = true;
    EXPECT_EQ(box.TemplateId(), 108);
    EXPECT_EQ(box.Text(), "About Hrefwise");
    ASSERT_NE(box.Parent(), nullptr);
    EXPECT_EQ(box.Parent()->TemplateId(), kFrameDialogId);
    // `link` is the expected value for both clickable and hasCursor: a link line must have the two
    // together, and a plain line neither.
    const struct {
      int id;
      std::string text;
      platform::Colour colour;
      bool link;
    } lines[] = {
        {kAboutVersion, "Hrefwise\nVersion 1.12a", platform::Rgb(0, 63, 0), false},
        {kAboutNotice, std::string(kOwnershipNotice), platform::Rgb(0, 63, 0), false},
        {kAboutRoles, "Programming:\nAdditional Programming:\nGraphics and design:",
         platform::Rgb(0, 0, 0), false},
        {kAboutCredits, std::string(kCredits), platform::Rgb(0, 0, 0), false},
        {kAboutWebLabel, "WWW:", platform::Rgb(0, 0, 0), false},
        {kAboutMailLabel, "E-mail:", platform::Rgb(0, 0, 0), false},
        {kAboutWebLink, std::string(kMakerShownWebAddress), platform::Rgb(0, 63, 191), true},
        {kAboutMailLink, std::string(kMakerMailAddress), platform::Rgb(0, 63, 191), true},
    };
    for (const auto& line : lines) {
      const pt::ControlView view = pt::ViewControl(box, line.id);
      EXPECT_EQ(view.shownText, line.text) << line.id;
      EXPECT_EQ(view.textColour, line.colour) << line.id;
      EXPECT_EQ(view.clickable, line.link) << line.id;
      EXPECT_EQ(view.hasCursor, line.link) << line.id;
    }
    EXPECT_EQ(pt::ViewControl(box, kAboutOkButton).shownText, "OK");
    // Closes the box, as otherwise RunAboutBox below would not return.
    pt::Click(box, kAboutOkButton);
  });
  RunAboutBox(*frame_);
  EXPECT_TRUE(seen);
  // Closing the box must leave its owner visible.
  EXPECT_TRUE(frame_->IsShown());
}

// Runs each action in a fresh box of its own. Esc is also pressed twice, to show that the first
// press does not change how the second is answered, and a click on a link must leave the box open.
TEST_F(AboutBoxTest, OkEnterAndTheCloseBoxCloseItEscDoesNot) {
  const struct {
    const char* what;
    std::function<void(platform::Dialog&)> action;
    bool closes;
  } cases[] = {
      {"OK", [](platform::Dialog& box) { pt::Click(box, kAboutOkButton); }, true},
      {"Enter", [](platform::Dialog& box) { pt::PressKey(box, pt::Key::Enter); }, true},
      {"close box", [](platform::Dialog& box) { pt::RequestClose(box); }, true},
      {"Esc", [](platform::Dialog& box) { pt::PressKey(box, pt::Key::Escape); }, false},
      {"Esc twice",
       [](platform::Dialog& box) {
         pt::PressKey(box, pt::Key::Escape);
         pt::PressKey(box, pt::Key::Escape);
       },
       false},
      {"a link line", [](platform::Dialog& box) { pt::Click(box, kAboutMailLink); }, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ActionCloses(c.action), c.closes) << c.what;
  }
}

TEST_F(AboutBoxTest, OnlyTheAddressLinesOpenAndMailGetsItsScheme) {
  // Runs once with a shell that works and once with one that fails; the box must behave the same
  // in both.
  for (const bool shellWorks : {true, false}) {
    // prompts_ lives for the whole test, so the addresses of the first round would otherwise count
    // in the second.
    prompts_.shellOpens.clear();
    prompts_.shellOpenSucceeds = shellWorks;
    EXPECT_FALSE(ActionCloses([](platform::Dialog& box) {
      for (int label : {kAboutWebLabel, kAboutMailLabel, kAboutVersion, kAboutCredits}) {
        pt::Click(box, label);  // not links: nothing happens
      }
      pt::Click(box, kAboutWebLink);
      pt::Click(box, kAboutMailLink);
    }));
    // Comparing the whole list checks the order and also that the clicks on the four plain lines
    // added nothing.
    EXPECT_EQ(prompts_.shellOpens,
              (std::vector<std::string>{std::string(kMakerWebAddress),
                                        "mailto:" + std::string(kMakerMailAddress)}));
    // A failed open is not reported to the user either.
    EXPECT_TRUE(prompts_.messageBoxes.empty());
  }
}

}  // namespace
}  // namespace hrefwise::pictures
