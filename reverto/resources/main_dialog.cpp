/*
 * Lays out the main window as constant data, a control table inside a dialog template. Both edit
 * fields are empty here and no button is checked; the window's Init step supplies the starting
 * values.
 */
#include "reverto/resources/main_dialog.h"

#include <array>

namespace reverto::resources {
namespace {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::kNoId;
namespace st = platform::style;

// Order matters: Tab goes from the subfolder box to the radio pair and on to About, as listed.
// Restore and Delete stay adjacent, with kGroupStart on the first. The bottom buttons, each 50
// wide at 5, 93 and 181, have equal gaps of 38.
constexpr std::array kControls = {
    ControlTemplate{kBannerPicture, ControlKind::Picture, "", 6, 6, 225, 30,
                    st::kSunken | st::kCentreImage},
    ControlTemplate{kNoId, ControlKind::GroupBox, " Folder(s) to process ", 6, 45, 225, 55},
    ControlTemplate{kFolderEdit, ControlKind::Edit, "", 11, 60, 159, 14,
                    st::kBorder | st::kAutoHScroll},
    ControlTemplate{kBrowseButton, ControlKind::PushButton, "&Browse...", 175, 60, 50, 14},
    ControlTemplate{kNoId, ControlKind::Text, "Backups extension:", 16, 80, 63, 14},
    ControlTemplate{kExtensionEdit, ControlKind::Edit, "", 81, 80, 40, 14,
                    st::kBorder | st::kAutoHScroll},
    ControlTemplate{kSubfoldersCheck, ControlKind::CheckBox, "Include &subfolders", 151, 80, 73,
                    14},
    ControlTemplate{kNoId, ControlKind::GroupBox, " Backups processing ", 6, 105, 225, 30},
    ControlTemplate{kRestoreRadio, ControlKind::RadioButton, "&Restore backups", 38, 120, 70, 10,
                    st::kGroupStart},
    ControlTemplate{kDeleteRadio, ControlKind::RadioButton, "&Delete backups", 134, 120, 66, 10},
    ControlTemplate{kAboutButton, ControlKind::PushButton, "&About...", 5, 145, 50, 14},
    ControlTemplate{kProcessButton, ControlKind::DefaultPushButton, "&Process", 93, 145, 50, 14},
    ControlTemplate{kExitButton, ControlKind::PushButton, "E&xit", 181, 145, 50, 14},
};

// The group boxes end at 6 + 225 = 231, which leaves the same margin of 6 on the right of the 237
// width.
constexpr platform::DialogTemplate kMain{
    .id = kMainDialogId,
    .caption = "Reverto",
    .cx = 237,
    .cy = 166,
    .styles = platform::dialog_style::kCaption | platform::dialog_style::kSystemMenu |
              platform::dialog_style::kMinimizeBox | platform::dialog_style::kCentred,
    .controls = kControls,
};

}  // namespace

const platform::DialogTemplate& MainDialog() {
  return kMain;
}

}  // namespace reverto::resources
