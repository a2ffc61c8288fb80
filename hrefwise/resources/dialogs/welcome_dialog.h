// Dialog 102: the welcome page (step 0), with the logo, the greeting and the link line.
#pragma once

#include "platform/dialog_template.h"

namespace hrefwise::resources {

inline constexpr int kWelcomeDialogId = 102;
inline constexpr int kWelcomeLogo = 1072;
inline constexpr int kWelcomeGreeting = 1065;
inline constexpr int kWelcomeLink = 1066;

// The pointing hand (hot spot 5,1) shown over the link lines of the welcome page and the
// About box.
inline constexpr int kHandCursor = 115;

const platform::DialogTemplate& WelcomeDialog();

}  // namespace hrefwise::resources
