/*
 * Lays out the processing page as constant data: a log list, a progress bar and a status line
 * stacked at full page width, wrapped by StepPageTemplate and returned by reference.
 */
#include "hrefwise/resources/dialogs/processing_dialog.h"

#include <array>

#include "hrefwise/resources/dialogs/frame_dialog.h"

namespace hrefwise::resources {
namespace {

using platform::ControlKind;
namespace st = platform::style;

constexpr std::array kControls = {
    platform::ControlTemplate{kProcessingLogList, ControlKind::ListBox, "", 0, 0, 231, 158,
                              st::kNotify | st::kBorder | st::kVScroll | st::kHScroll},
    platform::ControlTemplate{kProcessingProgress, ControlKind::ProgressBar, "", 0, 163, 231, 9,
                              st::kSmooth},
    platform::ControlTemplate{kProcessingStatusText, ControlKind::Text, "Status", 0, 175, 231, 10,
                              st::kAlignCentre},
};

// The stack fills the page's 186 units: the list ends at 158, the bar runs from 163 to 172 and the
// status line from 175 to 185, so a taller list would cover the bar.
constexpr platform::DialogTemplate kDialog = StepPageTemplate(kProcessingDialogId, kControls);

}  // namespace

const platform::DialogTemplate& ProcessingDialog() {
  return kDialog;
}

}  // namespace hrefwise::resources
