/*
 * Lays out the file list page as constant data: a full-width list above two rows of controls,
 * sized by StepPageTemplate to fit the wizard frame. The list allows extended selection, so code
 * that acts on the selected entries has to expect several at once, or none.
 */
#include "hrefwise/resources/dialogs/file_list_dialog.h"

#include <array>

#include "hrefwise/resources/dialogs/frame_dialog.h"

namespace hrefwise::resources {
namespace {

using platform::ControlKind;
namespace st = platform::style;

constexpr std::array kControls = {
    platform::ControlTemplate{
        kFileListBox, ControlKind::ListBox, "", 0, 0, 231, 145,
        st::kBorder | st::kVScroll | st::kHScroll | st::kExtendedSelection | st::kNotify},
    platform::ControlTemplate{kAddFilesButton, ControlKind::PushButton, "&Add file(s)...", 0, 153,
                              61, 14},
    platform::ControlTemplate{kAddFoldersButton, ControlKind::PushButton, "Add &folder(s)...", 77,
                              153, 61, 14},
    platform::ControlTemplate{kFilesAddedLabel, ControlKind::Text, "Files added:", 0, 170, 73, 14,
                              st::kVCentre},
    platform::ControlTemplate{kIncludeSubfoldersBox, ControlKind::CheckBox, "Include &subfolders",
                              77, 170, 73, 14},
    platform::ControlTemplate{kRemoveButton, ControlKind::PushButton, "&Remove", 170, 153, 61, 14},
    platform::ControlTemplate{kRemoveAllButton, ControlKind::PushButton, "R&emove all...", 170, 171,
                              61, 14},
};

// The lowest control, the "Remove all" button, ends at 185 (171 + 14) of the page's 186 units, and
// the right-hand buttons end at its full width, 231 (170 + 61).
constexpr platform::DialogTemplate kDialog = StepPageTemplate(kFileListDialogId, kControls);

}  // namespace

const platform::DialogTemplate& FileListDialog() {
  return kDialog;
}

}  // namespace hrefwise::resources
