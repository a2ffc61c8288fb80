#include "hrefwise/resources/dialogs/results_dialog.h"

#include <array>

#include "hrefwise/resources/dialogs/frame_dialog.h"

namespace hrefwise::resources {
namespace {

using platform::ControlKind;
using platform::kNoId;
namespace st = platform::style;

// In tab order.
constexpr std::array kControls = {
    platform::ControlTemplate{kResultsLabel, ControlKind::Text, "URLs Found:", 0, 0, 110, 10,
                              st::kVCentre},
    platform::ControlTemplate{kResultsList, ControlKind::ListBox, "", 0, 11, 231, 104,
                              st::kNotify | st::kBorder | st::kVScroll | st::kHScroll},
    platform::ControlTemplate{kHideDeleteBox, ControlKind::CheckBox, "&Hide \"Delete\"", 0, 118, 80,
                              10},
    platform::ControlTemplate{kHideReplaceBox, ControlKind::CheckBox, "&Hide \"Replace\"", 100, 118,
                              80, 10},
    platform::ControlTemplate{kNoId, ControlKind::GroupBox, " Replace with ", 0, 131, 231, 55},
    platform::ControlTemplate{kReplacementEdit, ControlKind::Edit, "", 7, 143, 217, 13,
                              st::kBorder | st::kAutoHScroll},
    platform::ControlTemplate{kApplyButton, ControlKind::DefaultPushButton, "&Apply", 7, 161, 50,
                              14},
    platform::ControlTemplate{kBrowseButton, ControlKind::PushButton, "&Browse...", 62, 161, 50,
                              14},
    platform::ControlTemplate{kDoNotChangeButton, ControlKind::PushButton, "Do not chan&ge", 117,
                              161, 55, 14},
    platform::ControlTemplate{kUseRelativePathBox, ControlKind::CheckBox, "&Use relative path", 7,
                              176, 90, 9},
};

constexpr platform::DialogTemplate kDialog = StepPageTemplate(kResultsDialogId, kControls);

}  // namespace

const platform::DialogTemplate& ResultsDialog() {
  return kDialog;
}

}  // namespace hrefwise::resources
