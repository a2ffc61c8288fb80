// Reverto's About box (dialog 102): a modal box owned by the main window. OK and Enter
// close it, as does its close box; Esc does not. The two web-address lines open the
// maker's web site and the e-mail line a new mail to the maker; a link that cannot be
// opened is passed over.
#pragma once

#include "platform/dialog.h"

namespace reverto {

bool AboutBoxProc(platform::Dialog& box, const platform::Message& message);

// Runs the box modally over `owner` and returns when it is closed.
void RunAboutBox(platform::Dialog& owner);

}  // namespace reverto
