/*
 * Sets up and answers the About box. RunAboutBox blocks in the modal loop with AboutBoxProc as the
 * dialog's procedure; Init colours the version line and makes the link lines look clickable, and
 * later messages either end the box or open a link. The box is ended by OK or a close request; a
 * link leaves it open.
 */
#include "reverto/about_box.h"

#include <string>
#include <string_view>

#include "platform/prompts.h"
#include "platform/ui.h"
#include "reverto/resources/about_dialog.h"

namespace reverto {
namespace {

using namespace reverto::resources;

constexpr std::string_view kMailtoScheme = "mailto:";
constexpr platform::Colour kVersionColour = platform::Rgb(127, 31, 0);
constexpr platform::Colour kLinkColour = platform::Rgb(0, 31, 191);
constexpr int kLinkLines[] = {kAboutWebLink, kAboutMailLink, kAboutVisitLink};

void Initialise(platform::Dialog& box) {
  box.SetTextColour(kAboutVersionText, kVersionColour);
  for (const int line : kLinkLines) {
    box.SetControlCursor(line, kHandCursor);
    box.SetTextColour(line, kLinkColour);
  }
}

}  // namespace

// Returns true for the kinds of message handled here, commands with unknown ids included.
bool AboutBoxProc(platform::Dialog& box, const platform::Message& message) {
  switch (message.kind) {
    case platform::MessageKind::Init:
      Initialise(box);
      return true;
    case platform::MessageKind::Close:
      box.End(0);
      return true;
    case platform::MessageKind::Command:
      switch (message.id) {
        case kAboutOkButton:
          box.End(0);
          break;
        case kAboutWebLink:
        case kAboutVisitLink:
          platform::ShellOpen(&box, kWebAddress);
          break;
        case kAboutMailLink:
          // ShellOpen's result is not looked at, so a failure shows nothing.
          platform::ShellOpen(&box, std::string(kMailtoScheme) + std::string(kMailAddress));
          break;
        default:
          break;  // Esc's cancel command included: the box stays open
      }
      return true;
    default:
      return false;
  }
}

void RunAboutBox(platform::Dialog& owner) {
  platform::RunModalDialog(AboutDialog(), &AboutBoxProc, &owner);
}

}  // namespace reverto
