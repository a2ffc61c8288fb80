/*
 * Describes the results page as constant data: a table of control templates gives ids, kinds,
 * captions, positions, sizes and styles, and StepPageTemplate turns it into the dialog template
 * that the accessor hands out. The order of the table is the tab order, so moving an entry also
 * changes keyboard navigation. The group box covers y 124 to 186, and the rows that belong to it
 * are placed by hand inside that range: the edit box at 136 to 149, the buttons at 153 to 167 and
 * the check box at 172 to 182.
 */
#include "hrefwise/resources/dialogs/results_dialog.h"

#include <array>

#include "hrefwise/resources/dialogs/frame_dialog.h"

namespace hrefwise::resources {
namespace {

using platform::ControlKind;
using platform::kNoId;
namespace st = platform::style;

// In tab order. The editing controls stand in the group box with room around each row:
// the check box clear of the buttons above it and of the box's bottom line.
constexpr std::array kControls = {
    platform::ControlTemplate{kResultsLabel, ControlKind::Text, "URLs Found:", 0, 0, 110, 10,
                              st::kVCentre},
    platform::ControlTemplate{kResultsList, ControlKind::ListBox, "", 0, 11, 231, 96,
                              st::kNotify | st::kBorder | st::kVScroll | st::kHScroll},
    platform::ControlTemplate{kHideDeleteBox, ControlKind::CheckBox, "&Hide \"Delete\"", 0, 111, 80,
                              10},
    platform::ControlTemplate{kHideReplaceBox, ControlKind::CheckBox, "&Hide \"Replace\"", 100, 111,
                              80, 10},
    platform::ControlTemplate{kNoId, ControlKind::GroupBox, " Replace with ", 0, 124, 231, 62},
    platform::ControlTemplate{kReplacementEdit, ControlKind::Edit, "", 7, 136, 217, 13,
                              st::kBorder | st::kAutoHScroll},
    platform::ControlTemplate{kApplyButton, ControlKind::DefaultPushButton, "&Apply", 7, 153, 50,
                              14},
    platform::ControlTemplate{kBrowseButton, ControlKind::PushButton, "&Browse...", 62, 153, 50,
                              14},
    platform::ControlTemplate{kDoNotChangeButton, ControlKind::PushButton, "Do not chan&ge", 117,
                              153, 64, 14},
    platform::ControlTemplate{kUseRelativePathBox, ControlKind::CheckBox, "&Use relative path", 7,
                              172, 90, 10},
};

// Evaluated at compile time, so no start-up order has to be observed before the page is used.
constexpr platform::DialogTemplate kDialog = StepPageTemplate(kResultsDialogId, kControls);

}  // namespace

// Returns a reference to the one constant with static storage, so it stays valid for the whole
// run.
const platform::DialogTemplate& ResultsDialog() {
  return kDialog;
}

}  // namespace hrefwise::resources
