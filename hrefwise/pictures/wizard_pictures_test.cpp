// The pictures in the running wizard: the logo on the welcome page, the step picture
// beside every page, and the About box opened from the frame. Each step and the box are
// also saved as PNG files beside the test program, to be looked at.
#include <gtest/gtest.h>

#include <string>

#include "hrefwise/pictures/gif_resource.h"
#include "hrefwise/resources/dialogs/about_dialog.h"
#include "hrefwise/resources/dialogs/frame_dialog.h"
#include "hrefwise/resources/dialogs/welcome_dialog.h"
#include "hrefwise/shell/step_picture.h"
#include "hrefwise/shell/step_table.h"
#include "hrefwise/shell/wizard_frame.h"
#include "hrefwise/shell/wizard_test_support.h"
#include "platform/testing/test_harness.h"
#include "platform/ui.h"

namespace hrefwise::pictures {
namespace {

using namespace hrefwise::resources;
namespace pt = platform::testing;

// The frame shows the current step's picture, and it is the only picture alive.
void ExpectStepPicture(platform::Dialog& frame, int step) {
  GifPicture expected;
  ASSERT_TRUE(LoadGifResource(expected, frame, shell::kStepTable[step].picture, 0));
  EXPECT_EQ(shell::FramePicture().pixels, expected.pixels) << "step " << step;
  EXPECT_EQ(LiveBitmapCount(), 2u) << "step " << step;  // with `expected`
  EXPECT_TRUE(frame.HasImage(kFramePicture)) << "step " << step;
}

void Shoot(platform::Dialog& window, const std::string& name) {
  EXPECT_TRUE(pt::SaveScreenshot(window, name + ".png")) << name;
}

// Lets the pages finish the work that they post themselves when shown.
void Settle() {
  for (int i = 0; i < 20; ++i) {
    platform::PumpMessages();
  }
}

// The walk posts the frame's Next command itself, as a click on an enabled Next would:
// the pages decide whether Next is enabled, not the frame, and the walk looks at the
// pictures, not at the job.
void Next(platform::Dialog& frame) {
  frame.PostCommand(kFrameNextButton, platform::kClicked);
  Settle();
}

TEST(WizardPictures, EveryStepShowsItsPictureBesideItsPage) {
  shell::testing::TempFolder settings("pictures_settings");
  shell::testing::UseSettingsFolder(settings.Path().string());
  pt::ScriptedPrompts prompts;
  prompts.messageBoxAnswers.push_back(platform::Answer::Yes);  // apply the changes

  shell::testing::RunWizardWith(settings.Path().string(), [&](platform::Dialog& frame) -> bool {
    Settle();
    platform::Dialog* welcome = shell::StepPageWindow(shell::kWelcomeStep);
    EXPECT_NE(welcome, nullptr);
    if (welcome == nullptr) {
      return false;
    }
    EXPECT_TRUE(welcome->HasImage(kWelcomeLogo));
    ExpectStepPicture(frame, shell::kWelcomeStep);
    Shoot(frame, "pictures_step0");

    pt::WhenModalShown([](platform::Dialog& box) {
      EXPECT_EQ(box.TemplateId(), kAboutDialogId);
      EXPECT_TRUE(box.Parent() != nullptr && box.Parent()->TemplateId() == kFrameDialogId);
      Shoot(box, "pictures_about_box");
      pt::Click(box, kAboutOkButton);
    });
    pt::Click(frame, kFrameAboutButton);

    for (int step = shell::kFileListStep; step < shell::kStepCount; ++step) {
      Next(frame);
      EXPECT_EQ(shell::CurrentStep(), step);
      ExpectStepPicture(frame, step);
      Shoot(frame, "pictures_step" + std::to_string(step));
    }
    // Back from the last step, and Previous shows the earlier picture again.
    Next(frame);
    EXPECT_EQ(shell::CurrentStep(), shell::kWelcomeStep);
    ExpectStepPicture(frame, shell::kWelcomeStep);
    EXPECT_EQ(frame.ControlText(kFrameNextButton), "&Next >>");
    EXPECT_TRUE(frame.IsControlEnabled(kFrameNextButton));
    EXPECT_FALSE(frame.IsControlEnabled(kFramePreviousButton));
    Next(frame);
    Next(frame);
    frame.PostCommand(kFramePreviousButton, platform::kClicked);
    Settle();
    EXPECT_EQ(shell::CurrentStep(), shell::kFileListStep);
    ExpectStepPicture(frame, shell::kFileListStep);
    return false;
  });
  EXPECT_EQ(LiveBitmapCount(), 1u);  // the frame's picture lives until the program ends
}

}  // namespace
}  // namespace hrefwise::pictures
