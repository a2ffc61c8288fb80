// The About box (dialog 108): the version, the ownership notice, the credits and the
// maker's web and e-mail addresses, which open through the shell when clicked. OK, Enter
// and the close box close it; Esc does not.
#pragma once

namespace platform {
class Dialog;
struct Message;
}  // namespace platform

namespace hrefwise::pictures {

bool AboutBoxProc(platform::Dialog& box, const platform::Message& message);

// Runs the box modally, owned by `frame`; returns when it is closed.
void RunAboutBox(platform::Dialog& frame);

}  // namespace hrefwise::pictures
