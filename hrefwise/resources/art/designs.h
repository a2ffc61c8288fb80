// The program's art as vector scenes: the seven step pictures, the welcome logo, the two
// program icons, Reverto's banner and the hand cursor. One palette runs through all of
// them (deep blue to sky blue, white paper, orange and green accents).
#pragma once

#include "hrefwise/resources/art/scene.h"

namespace hrefwise::art {

inline constexpr int kStepCount = 7;
inline constexpr int kStepWidth = 141;
inline constexpr int kStepHeight = 299;

// The tall picture beside step `step` (0..6).
Scene StepPicture(int step);
// The welcome logo on a transparent background: its alpha is the coverage mask.
Scene WelcomeLogo();
// Icons in a 256-unit square.
Scene HrefwiseIcon();
Scene RevertoIcon();
// 338 x 49.
Scene RevertoBanner();
// A pointing hand in a 32-unit square with the tip of the finger at 5,1.
Scene HandCursor();

}  // namespace hrefwise::art
