/*
 * Describes the wizard's outer window as constant data: the picture on the left, a line below it
 * and the row of buttons at the bottom. The rest is left empty for the step pages, which are
 * templates of their own.
 */
#include "hrefwise/resources/dialogs/frame_dialog.h"

#include <array>

namespace hrefwise::resources {
namespace {

using platform::ControlKind;
namespace st = platform::style;

// The positions here and the kStepPage constants depend on each other. The picture ends at x 100
// and a page starts at 105; a page ends at y 191 (5 + 186), just above the separator at 195.
// Widening the picture or enlarging a page means moving the others too.
constexpr std::array kControls = {
    platform::ControlTemplate{kFrameAboutButton, ControlKind::PushButton, "A&bout...", 7, 201, 50,
                              14},
    platform::ControlTemplate{kFrameHelpButton, ControlKind::PushButton, "&Help...", 59, 201, 50,
                              14},
    platform::ControlTemplate{kFrameRevertoButton, ControlKind::PushButton, "&Reverto...", 116, 201,
                              50, 14},
    platform::ControlTemplate{kFramePreviousButton, ControlKind::PushButton, "<< &Previous", 174,
                              201, 50, 14},
    platform::ControlTemplate{kFrameNextButton, ControlKind::DefaultPushButton, "&Next >>", 226,
                              201, 50, 14},
    platform::ControlTemplate{kFrameExitButton, ControlKind::PushButton, "E&xit", 284, 201, 50, 14},
    platform::ControlTemplate{kFramePicture, ControlKind::Picture, "", 5, 5, 95, 185,
                              st::kSunken | st::kCentreImage},
    platform::ControlTemplate{kFrameSeparator, ControlKind::EtchedLine, "", 5, 195, 330, 1},
};

constexpr platform::DialogTemplate kFrame{
    .id = kFrameDialogId,
    .caption = "",  // the title is set at run time from the step
    .cx = 342,
    .cy = 221,
    .styles = platform::dialog_style::kCaption | platform::dialog_style::kSystemMenu |
              platform::dialog_style::kMinimizeBox | platform::dialog_style::kCentred,
    .controls = kControls,
};

}  // namespace

const platform::DialogTemplate& FrameDialog() {
  return kFrame;
}

}  // namespace hrefwise::resources
