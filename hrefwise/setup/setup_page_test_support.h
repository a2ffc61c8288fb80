// For the window tests of the setup pages: the real wizard offscreen in folders of the
// test's own, with scripted answers for every prompt.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "hrefwise/resources/dialogs/file_list_dialog.h"
#include "hrefwise/resources/dialogs/frame_dialog.h"
#include "hrefwise/shell/step_table.h"
#include "hrefwise/shell/wizard_frame.h"
#include "hrefwise/shell/wizard_test_support.h"
#include "platform/dialog.h"
#include "platform/testing/test_harness.h"

namespace hrefwise::setup::testing {

class SetupPageTest : public ::testing::Test {
 protected:
  SetupPageTest() : settings_("setup_settings"), program_("setup_program"), site_("setup_site") {
    shell::testing::UseSettingsFolder(settings_.Path().string());
  }

  // Runs the wizard with `body` inside its loop, on step 0, 1 or 2 (reached with Next;
  // the file list gets `site_/index.htm` on the way to step 2). The pages of the other
  // steps exist from the start, so their tests may stay on step 0.
  void RunOnStep(int step, const std::function<void(platform::Dialog& frame)>& body) {
    ASSERT_LE(step, shell::kSearchOptionsStep);
    shell::testing::RunWizardWith(program_.Path().string(), [&](platform::Dialog& frame) {
      if (step > shell::kFileListStep) {
        site_.WriteFile("index.htm", "<p>");
      }
      for (int at = 0; at < step; ++at) {
        if (at == shell::kFileListStep) {
          prompts_.fileAnswers.push_back(
              platform::FileSelection{site_.Path().string(), {"index.htm"}});
          platform::testing::Click(*shell::StepPageWindow(at), resources::kAddFilesButton);
        }
        platform::testing::Click(frame, resources::kFrameNextButton);
      }
      EXPECT_EQ(shell::CurrentStep(), step);
      if (shell::CurrentStep() == step) {
        body(frame);
      }
      return false;
    });
  }

  shell::testing::TempFolder settings_;
  shell::testing::TempFolder program_;
  shell::testing::TempFolder site_;
  platform::testing::ScriptedPrompts prompts_;
};

}  // namespace hrefwise::setup::testing
