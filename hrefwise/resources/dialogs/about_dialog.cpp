/*
 * Describes the About box as constant data: an array of controls, a template that views it, and an
 * accessor that hands out the template. Nothing is built at run time, and the array has to stay at
 * namespace scope because the template refers to it rather than holding the controls itself.
 */
#include "hrefwise/resources/dialogs/about_dialog.h"

#include <array>

#include "hrefwise/resources/about_settings.h"

namespace hrefwise::resources {
namespace {

using platform::ControlKind;
using platform::ControlTemplate;
namespace st = platform::style;

// Two columns share one gutter: right-aligned labels end at x 114 (19 + 95, 44 + 70) and their
// values start at 120. The roles and the credits are separate texts matched line by line, so a
// line added to one needs its partner in the other, and more than the present 24 units of height.
constexpr std::array kControls = {
    ControlTemplate{kAboutVersion, ControlKind::Text, "Hrefwise\nVersion 1.12a", 6, 5, 225, 16,
                    st::kAlignCentre},
    ControlTemplate{kAboutNotice, ControlKind::Text, kOwnershipNotice, 6, 23, 225, 9,
                    st::kAlignCentre},
    ControlTemplate{kAboutRoles, ControlKind::Text,
                    "Programming:\nAdditional Programming:\nGraphics and design:", 19, 39, 95, 24,
                    st::kAlignRight},
    ControlTemplate{kAboutCredits, ControlKind::Text, kCredits, 120, 39, 95, 24},
    ControlTemplate{kAboutWebLabel, ControlKind::Text, "WWW:", 44, 72, 70, 8, st::kAlignRight},
    ControlTemplate{kAboutWebLink, ControlKind::Text, kMakerShownWebAddress, 120, 72, 65, 8,
                    st::kNotify},
    ControlTemplate{kAboutMailLabel, ControlKind::Text, "E-mail:", 44, 83, 70, 8, st::kAlignRight},
    ControlTemplate{kAboutMailLink, ControlKind::Text, kMakerMailAddress, 120, 83, 78, 8,
                    st::kNotify},
    ControlTemplate{kAboutOkButton, ControlKind::DefaultPushButton, "OK", 94, 100, 50, 14,
                    st::kStaticEdge},
};

constexpr platform::DialogTemplate kDialog{
    .id = kAboutDialogId,
    .caption = "About Hrefwise",
    .cx = 237,
    .cy = 121,
    .styles = platform::dialog_style::kCaption | platform::dialog_style::kSystemMenu |
              platform::dialog_style::kCentred,
    .controls = kControls,
};

}  // namespace

const platform::DialogTemplate& AboutDialog() {
  return kDialog;
}

}  // namespace hrefwise::resources
