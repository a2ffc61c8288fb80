/*
 * Describes the scan page as a constant table of controls, made into a dialog template at compile
 * time and handed out by reference.
 */
#include "hrefwise/resources/dialogs/scan_dialog.h"

#include <array>

#include "hrefwise/resources/dialogs/frame_dialog.h"

namespace hrefwise::resources {
namespace {

using platform::ControlKind;
namespace st = platform::style;

constexpr std::array kControls = {
    platform::ControlTemplate{kScanLogList, ControlKind::ListBox, "", 0, 0, 231, 145,
                              st::kNotify | st::kBorder | st::kVScroll | st::kHScroll},
    platform::ControlTemplate{kScanFileProgress, ControlKind::ProgressBar, "", 0, 154, 231, 9,
                              st::kSmooth},
    platform::ControlTemplate{kScanStepProgress, ControlKind::ProgressBar, "", 0, 167, 231, 6},
    platform::ControlTemplate{kScanStatusText, ControlKind::Text, "Status", 0, 175, 231, 10,
                              st::kAlignCentre},
};

constexpr platform::DialogTemplate kDialog = StepPageTemplate(kScanDialogId, kControls);

}  // namespace

const platform::DialogTemplate& ScanDialog() {
  return kDialog;
}

}  // namespace hrefwise::resources
