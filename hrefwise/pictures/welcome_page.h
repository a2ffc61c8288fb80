// The welcome page (step 0, dialog 102): the logo blended into the face colour, a
// greeting and a link line that opens a web site for music. Being shown puts the
// frame's buttons into their first-step state.
#pragma once

#include <string_view>

namespace platform {
class Dialog;
struct Message;
}  // namespace platform

namespace hrefwise::pictures {

inline constexpr std::string_view kGreeting = "Have fun and a pesky job done!";

bool WelcomePageProc(platform::Dialog& page, const platform::Message& message);

// Composes the welcome logo from resources 137 (mask) and 144 (colour picture) over the
// system face colour of this moment and hands it to the page's logo control, which stays
// empty when either picture is missing or not of the logo's size. True when the control
// got the logo.
bool BuildWelcomeLogo(platform::Dialog& page);

}  // namespace hrefwise::pictures
