// Dialog 101: Reverto's main window with its banner, the folder and extension fields, the
// subfolder box, the Restore/Delete pair and the row of buttons. Also the numbers of the
// binary resources the window shows.
#pragma once

#include "platform/dialog_template.h"

namespace reverto::resources {

inline constexpr int kMainDialogId = 101;
inline constexpr int kFolderEdit = 1000;
inline constexpr int kBrowseButton = 1001;
inline constexpr int kSubfoldersCheck = 1002;
inline constexpr int kProcessButton = 1003;
inline constexpr int kRestoreRadio = 1004;
inline constexpr int kDeleteRadio = 1005;
inline constexpr int kExtensionEdit = 1006;
inline constexpr int kAboutButton = 1007;
inline constexpr int kExitButton = 1008;
// The banner control is addressed by nothing but the window's own set-up, which needs an
// id to put the picture in; it is kept clear of the numbers of the other controls.
inline constexpr int kBannerPicture = 1100;

inline constexpr int kBannerBitmap = 104;  // 338 x 49 pixels
inline constexpr int kWindowIcon = 105;

const platform::DialogTemplate& MainDialog();

}  // namespace reverto::resources
