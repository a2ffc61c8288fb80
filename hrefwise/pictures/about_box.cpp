/*
 * Handles the messages of the About box and runs it as a modal dialog. On Init it gives the text
 * lines their colours and the two link lines a hand cursor; afterwards it reacts to commands by
 * control number, closing the box or opening an address through the shell. A further link would
 * need an entry in kTextColours, a cursor on Init and a case among the commands.
 */
#include "hrefwise/pictures/about_box.h"

#include <array>
#include <string>
#include <string_view>

#include "hrefwise/resources/about_settings.h"
#include "hrefwise/resources/dialogs/about_dialog.h"
#include "hrefwise/resources/dialogs/welcome_dialog.h"
#include "platform/dialog.h"
#include "platform/prompts.h"
#include "platform/ui.h"

namespace hrefwise::pictures {
namespace {

using namespace hrefwise::resources;

constexpr std::string_view kMailtoScheme = "mailto:";

struct TextColour {
  int id;
  platform::Colour colour;
};

constexpr platform::Colour kTitleGreen = platform::Rgb(0, 63, 0);
constexpr platform::Colour kBlack = platform::Rgb(0, 0, 0);
constexpr platform::Colour kLinkBlue = platform::Rgb(0, 63, 191);

// The Init branch walks this table; a control not listed here gets no colour from this code.
constexpr std::array<TextColour, 8> kTextColours = {{
    {kAboutVersion, kTitleGreen},
    {kAboutNotice, kTitleGreen},
    {kAboutRoles, kBlack},
    {kAboutCredits, kBlack},
    {kAboutWebLabel, kBlack},
    {kAboutMailLabel, kBlack},
    {kAboutWebLink, kLinkBlue},
    {kAboutMailLink, kLinkBlue},
}};

void Close(platform::Dialog& box) {
  box.End(0);
}

}  // namespace

bool AboutBoxProc(platform::Dialog& box, const platform::Message& message) {
  switch (message.kind) {
    // Colours and cursors belong to the controls of one open box, so they are set anew each time
    // it opens.
    case platform::MessageKind::Init:
      box.SetControlCursor(kAboutWebLink, kHandCursor);
      box.SetControlCursor(kAboutMailLink, kHandCursor);
      for (const TextColour& text : kTextColours) {
        box.SetTextColour(text.id, text.colour);
      }
      return true;
    case platform::MessageKind::Close:
      Close(box);
      return true;
    case platform::MessageKind::Command:
      // Only the control number counts. Esc's cancel command is answered as handled and
      // does nothing, so Esc leaves the box open.
      switch (message.id) {
        case kAboutOkButton:
          Close(box);
          break;
        case kAboutWebLink:
          platform::ShellOpen(&box, kMakerWebAddress);
          break;
        case kAboutMailLink:
          // The mail address is stored bare, as it is shown in the box, so the scheme is put in
          // front only here; the shell needs it to pick a mail program.
          platform::ShellOpen(&box, std::string(kMailtoScheme) + std::string(kMakerMailAddress));
          break;
        default:
          break;
      }
      return true;
    default:
      // Answers false for messages that this box does not handle, unlike the Command branch, which
      // claims even unknown control numbers.
      return false;
  }
}

void RunAboutBox(platform::Dialog& frame) {
  platform::RunModalDialog(resources::AboutDialog(), &AboutBoxProc, &frame);
}

}  // namespace hrefwise::pictures
