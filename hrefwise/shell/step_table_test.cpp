/*
 * Checks the step table, the texts built from it and the table of stored settings against literal
 * values. The expected lists are written out in full rather than derived, so a changed or
 * reordered row fails here. The tests open no window.
 */
#include "hrefwise/shell/step_table.h"

#include <gtest/gtest.h>

#include "hrefwise/shell/settings.h"

namespace hrefwise::shell {
namespace {

using shared::text::PathStyle;

TEST(StepTable, TitleAndHelpTopicOfEveryStep) {
  const std::array<const char*, kStepCount> titles = {
      "Hrefwise - Welcome to Hrefwise!",   "Hrefwise - Add files for processing",
      "Hrefwise - Search properties",      "Hrefwise - Searching for broken URLs",
      "Hrefwise - Search results",         "Hrefwise - Link deletion properties",
      "Hrefwise - Processing broken URLs",
  };
  for (int step = 0; step < kStepCount; ++step) {
    EXPECT_EQ(WindowTitle(step), titles[static_cast<std::size_t>(step)]);
    // Topics count from 1, steps from 0.
    EXPECT_EQ(
        HelpAddress("/opt/Hrefwise", step, PathStyle::Posix),
        "/opt/Hrefwise/UserGuide.chm::/Files/step" + std::to_string(step + 1) + ".htm>MainWnd");
  }
  // The file separator follows the style, while the part after "::" keeps forward slashes in both.
  // Step 3 asks for step4.htm.
  EXPECT_EQ(HelpAddress("C:\\Program Files\\Hrefwise", 3, PathStyle::Windows),
            "C:\\Program Files\\Hrefwise\\UserGuide.chm::/Files/step4.htm>MainWnd");
}

TEST(StepTable, DialogsAndPicturesByStep) {
  // The numbers cannot be computed from the step: dialog 119 stands before 107, and the pictures
  // jump from 136 to 138.
  const std::array<int, kStepCount> dialogs = {102, 103, 104, 105, 106, 119, 107};
  const std::array<int, kStepCount> pictures = {136, 138, 139, 140, 141, 142, 143};
  for (std::size_t step = 0; step < kStepTable.size(); ++step) {
    EXPECT_EQ(kStepTable[step].dialog, dialogs[step]);
    EXPECT_EQ(kStepTable[step].picture, pictures[step]);
  }
}

TEST(StepTable, RevertoLiesBesideTheProgramFolder) {
  EXPECT_EQ(RevertoPath("/opt/x/Hrefwise", PathStyle::Posix), "/opt/x/Hrefwise/../Reverto/reverto");
  EXPECT_EQ(RevertoPath("C:\\Hrefwise", PathStyle::Windows),
            "C:\\Hrefwise\\..\\Reverto\\Reverto.exe");
}

TEST(Settings, TwentyThreeValuesInStoredOrderWithFirstRunDefaults) {
  const std::array<std::pair<const char*, std::uint32_t>, 23> expected = {{
      {"Step2Chk1", 1},     {"Step3Chk1", 0},     {"Step3Chk2", 1},     {"Step3Chk3", 1},
      {"Step3Chk4", 1},     {"Step3Chk5", 1},     {"Step3Chk6", 1},     {"Step3Chk7", 1},
      {"Step3Chk8", 1},     {"Step3Chk9", 0},     {"Step6Rad1Btn1", 1}, {"Step6Rad1Btn2", 0}, {"Step6Rad1Btn3", 0},
      {"Step6Rad2Btn1", 1}, {"Step6Rad2Btn2", 0}, {"Step6Rad2Btn3", 0}, {"Step6Rad3Btn1", 1},
      {"Step6Rad3Btn2", 0}, {"Step6Rad3Btn3", 0}, {"Step6Rad4Btn1", 1}, {"Step6Rad4Btn2", 0},
      {"Step6Chk1", 1},     {"Step6Chk2", 1},
  }};
  const Settings defaults;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Name and order are checked together by index; the default is then read through the member
    // pointer from a freshly made Settings.
    EXPECT_EQ(kSettingFields[i].name, expected[i].first);
    EXPECT_EQ(defaults.*kSettingFields[i].field, expected[i].second) << expected[i].first;
  }
  // Every field appears once.
  for (std::size_t i = 0; i < kSettingFields.size(); ++i) {
    // Starting j at i + 1 compares each pair once and no field with itself. Two names bound to one
    // field could pass the loop above when their defaults agree.
    for (std::size_t j = i + 1; j < kSettingFields.size(); ++j) {
      EXPECT_NE(kSettingFields[i].field, kSettingFields[j].field);
    }
  }
}

}  // namespace
}  // namespace hrefwise::shell
