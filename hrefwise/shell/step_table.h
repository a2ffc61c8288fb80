// The seven steps of the wizard, and the texts built from them: the window title, the
// help address and where the Reverto program lies beside this one.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "shared/text/path_style.h"

namespace hrefwise::shell {

struct Step {
  int dialog;                  // the page's dialog resource
  std::string_view title;      // shown after "Hrefwise - "
  std::string_view helpTopic;  // the help page (topics count from 1, steps from 0)
  int picture;                 // the step picture, a "GIFBITMAP" resource
};

inline constexpr int kStepCount = 7;

inline constexpr std::array<Step, kStepCount> kStepTable = {{
    {102, "Welcome to Hrefwise!", "step1.htm", 136},
    {103, "Add files for processing", "step2.htm", 138},
    {104, "Search properties", "step3.htm", 139},
    {105, "Searching for broken URLs", "step4.htm", 140},
    {106, "Search results", "step5.htm", 141},
    {119, "Link deletion properties", "step6.htm", 142},
    {107, "Processing broken URLs", "step7.htm", 143},
}};

// Step indices by name.
inline constexpr int kWelcomeStep = 0;
inline constexpr int kFileListStep = 1;
inline constexpr int kSearchOptionsStep = 2;
inline constexpr int kScanStep = 3;
inline constexpr int kResultsStep = 4;
inline constexpr int kDeletionOptionsStep = 5;
inline constexpr int kProcessingStep = 6;

inline constexpr std::string_view kProgramName = "Hrefwise";

// "Hrefwise - " and the title of `step`.
std::string WindowTitle(int step);

// The address the help viewer is asked for on `step`: the program folder, a separator,
// "UserGuide.chm", "::/Files/", the step's topic and ">MainWnd".
std::string HelpAddress(std::string_view programDirectory, int step, shared::text::PathStyle style);

// The Reverto program beside this one: the program folder followed by
// "\..\Reverto\Reverto.exe" in the Windows style, "/../Reverto/reverto" in the Posix style.
std::string RevertoPath(std::string_view programDirectory, shared::text::PathStyle style);

}  // namespace hrefwise::shell
