/*
 * Lays out the About box as constant data: a table of controls and the template that takes it in,
 * handed out by reference. Controls that code must reach carry an id, while plain labels use
 * kNoId. The three address lines are text controls with kNotify added.
 */
#include "reverto/resources/about_dialog.h"

#include <array>

namespace reverto::resources {
namespace {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::kNoId;
namespace st = platform::style;

// The numbers are left, top, width and height. Lines of width 155 start at 13 and end at 168 in a
// dialog 182 wide, and the button is centred, with 66 on either side of its 50. The array's size
// is deduced from the entries, so each must be spelled out as a ControlTemplate.
constexpr std::array kControls = {
    ControlTemplate{kAboutVersionText, ControlKind::Text, "Reverto\nVersion 1.01a", 13, 8, 155, 16,
                    st::kAlignCentre},
    ControlTemplate{kAboutNoticeText, ControlKind::Text,
                    "Copyright \u00A9 2026 the Hrefwise developers", 13, 27, 155, 10,
                    st::kAlignCentre},
    ControlTemplate{kNoId, ControlKind::Text, "WWW:", 38, 47, 30, 10, st::kAlignRight},
    ControlTemplate{kAboutWebLink, ControlKind::Text, kShownWebAddress, 74, 47, 75, 10,
                    st::kNotify},
    ControlTemplate{kNoId, ControlKind::Text, "E-mail:", 32, 59, 35, 10, st::kAlignRight},
    ControlTemplate{kAboutMailLink, ControlKind::Text, kMailAddress, 74, 59, 75, 10, st::kNotify},
    ControlTemplate{kNoId, ControlKind::Text, "Visit", 13, 78, 155, 8, st::kAlignCentre},
    ControlTemplate{kAboutVisitLink, ControlKind::Text, kShownWebAddress, 13, 88, 155, 8,
                    st::kAlignCentre | st::kNotify},
    ControlTemplate{kNoId, ControlKind::Text,
                    "to get a great tool for fixing broken URLs\nin HTML files automatically!", 13,
                    98, 155, 17, st::kAlignCentre},
    ControlTemplate{kAboutOkButton, ControlKind::DefaultPushButton, "OK", 66, 125, 50, 14},
};

constexpr platform::DialogTemplate kAbout{
    .id = kAboutDialogId,
    .caption = "About Reverto",
    .cx = 182,
    .cy = 146,
    .styles = platform::dialog_style::kCaption | platform::dialog_style::kSystemMenu |
              platform::dialog_style::kCentred,
    .controls = kControls,
};

}  // namespace

const platform::DialogTemplate& AboutDialog() {
  return kAbout;
}

}  // namespace reverto::resources
