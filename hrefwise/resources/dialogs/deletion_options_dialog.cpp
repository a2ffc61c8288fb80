/*
 * Lays out the link deletion options as a constant array of controls, wrapped by StepPageTemplate
 * into a child page and handed out by reference. The order of the array carries meaning: each of
 * the four sets of radio buttons opens with a kGroupStart button, and the buttons after it belong
 * to that set until the next kGroupStart. A radio button moved past such a mark would join another
 * set and be cleared by the wrong neighbours. The group boxes only frame the sets on screen, and
 * take kNoId because no constant names them.
 */
#include "hrefwise/resources/dialogs/deletion_options_dialog.h"

#include <array>

#include "hrefwise/resources/dialogs/frame_dialog.h"

namespace hrefwise::resources {
namespace {

using platform::ControlKind;
using platform::kNoId;
namespace st = platform::style;

// In tab order.
constexpr std::array kControls = {
    platform::ControlTemplate{kNoId, ControlKind::GroupBox, " Broken Text Links ", 0, 0, 231, 29},
    platform::ControlTemplate{kTextLeaveRadio, ControlKind::RadioButton, "&Leave as are", 10, 13,
                              57, 10, st::kGroupStart},
    platform::ControlTemplate{kTextConvertRadio, ControlKind::RadioButton, "&Convert to text", 85,
                              13, 62, 10},
    platform::ControlTemplate{kTextEmptyRadio, ControlKind::RadioButton, "&Make empty", 165, 13, 55,
                              10},
    platform::ControlTemplate{kNoId, ControlKind::GroupBox, " Broken Image URLs ", 0, 37, 231, 45},
    platform::ControlTemplate{kImageLeaveRadio, ControlKind::RadioButton, "L&eave as are", 10, 48,
                              57, 10, st::kGroupStart},
    platform::ControlTemplate{kImageEmptyRadio, ControlKind::RadioButton, "M&ake empty", 78, 48, 55,
                              10},
    platform::ControlTemplate{kImageReplaceRadio, ControlKind::RadioButton,
                              "Re&place with URL:", 144, 48, 76, 10},
    platform::ControlTemplate{kImageUrlEdit, ControlKind::Edit, "", 10, 60, 150, 14,
                              st::kBorder | st::kAutoHScroll},
    platform::ControlTemplate{kImageBrowseButton, ControlKind::PushButton, "&Browse...", 168, 60,
                              50, 14},
    platform::ControlTemplate{kNoId, ControlKind::GroupBox, " Broken Background Image URLs ", 0, 90,
                              231, 45},
    platform::ControlTemplate{kBackgroundLeaveRadio, ControlKind::RadioButton, "L&eave as are", 10,
                              101, 57, 10, st::kGroupStart},
    platform::ControlTemplate{kBackgroundEmptyRadio, ControlKind::RadioButton, "M&ake empty", 78,
                              101, 55, 10},
    platform::ControlTemplate{kBackgroundReplaceRadio, ControlKind::RadioButton,
                              "Re&place with URL:", 144, 101, 76, 10},
    platform::ControlTemplate{kBackgroundUrlEdit, ControlKind::Edit, "", 10, 112, 150, 14,
                              st::kBorder | st::kAutoHScroll},
    platform::ControlTemplate{kBackgroundBrowseButton, ControlKind::PushButton, "&Browse...", 168,
                              112, 50, 14},
    platform::ControlTemplate{kNoId, ControlKind::GroupBox, " Other URLs and Links ", 0, 143, 231,
                              24},
    platform::ControlTemplate{kOtherLeaveRadio, ControlKind::RadioButton, "Lea&ve as are", 30, 153,
                              57, 10, st::kGroupStart},
    platform::ControlTemplate{kOtherEmptyRadio, ControlKind::RadioButton, "Ma&ke empty or delete",
                              116, 153, 84, 10},
    platform::ControlTemplate{kRelativeReplacementsBox, ControlKind::CheckBox,
                              "&Use relative paths", 4, 175, 73, 10},
    platform::ControlTemplate{kMakeBackupsBox, ControlKind::CheckBox,
                              "&Make backups before processing", 110, 175, 121, 10},
};

// The page is fixed at 231 x 186 units, so the rows have to fit that height. They run down in
// blocks 8 units apart: the first box ends at 29 and the next starts at 37, then 82 and 90, 135
// and 143, 167 and 175. The check boxes end at 185, one unit short of the bottom, so another row
// needs space taken from the blocks above it.
constexpr platform::DialogTemplate kDialog = StepPageTemplate(kDeletionOptionsDialogId, kControls);

}  // namespace

// The reference is to a constant with static storage, so it stays valid for the whole run and the
// caller has nothing to free.
const platform::DialogTemplate& DeletionOptionsDialog() {
  return kDialog;
}

}  // namespace hrefwise::resources
