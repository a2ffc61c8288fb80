/*
 * Builds child dialogs that contain only a group box titled from the step table, and supplies the
 * procedures that run such pages. Each procedure accepts Init, sets the frame's buttons when its
 * page is shown, then repaints; other messages return false as not handled. The buttons belong to
 * the frame, not the page, so each page sets the states it needs on every show.
 */
#include "hrefwise/shell/interim_pages.h"

#include <array>

#include "hrefwise/resources/dialogs/frame_dialog.h"
#include "hrefwise/setup/file_list_page.h"
#include "hrefwise/shell/shell_routines.h"
#include "hrefwise/shell/step_table.h"

namespace hrefwise::shell {
namespace {

using namespace hrefwise::resources;

constexpr std::string_view kNextCaption = "&Next >>";
constexpr std::string_view kStartOverCaption = "&Start over";

// One instance for each step, filled from the step table at compile time. Both members are static,
// so the references returned below stay valid for the whole run.
template <int kStep>
struct InterimDialog {
  static constexpr std::array kControls = {
      platform::ControlTemplate{platform::kNoId, platform::ControlKind::GroupBox,
                                kStepTable[kStep].title, 0, 0, kStepPageWidth, kStepPageHeight},
  };
  static constexpr platform::DialogTemplate kDialog{
      .id = kStepTable[kStep].dialog,
      .caption = "",
      .cx = kStepPageWidth,
      .cy = kStepPageHeight,
      .styles = platform::dialog_style::kChild,
      .controls = kControls,
  };
};

// Called last when a page is shown, after the buttons have their new state.
void Repaint(platform::Dialog& page) {
  page.Update();
  PumpMessages();
}

}  // namespace

const platform::DialogTemplate& InterimWelcomeDialog() {
  return InterimDialog<kWelcomeStep>::kDialog;
}
const platform::DialogTemplate& InterimScanDialog() {
  return InterimDialog<kScanStep>::kDialog;
}
const platform::DialogTemplate& InterimResultsDialog() {
  return InterimDialog<kResultsStep>::kDialog;
}
const platform::DialogTemplate& InterimProcessingDialog() {
  return InterimDialog<kProcessingStep>::kDialog;
}

bool InterimWelcomeProc(platform::Dialog& page, const platform::Message& message) {
  if (message.kind == platform::MessageKind::Init) {
    return true;
  }
  if (message.kind != platform::MessageKind::Show) {
    return false;
  }
  if (message.shown) {
    if (platform::Dialog* frame = page.Parent()) {
      // The processing page changes this caption, so it is put back here.
      frame->SetControlText(kFrameNextButton, kNextCaption);
      frame->EnableControl(kFrameNextButton, true);
      frame->EnableControl(kFramePreviousButton, false);
    }
    setup::UpdateListExtent("");
    Repaint(page);
  }
  return true;
}

// Fits a step with neighbours on both sides: both buttons are opened.
bool InterimMiddleProc(platform::Dialog& page, const platform::Message& message) {
  if (message.kind == platform::MessageKind::Init) {
    return true;
  }
  if (message.kind != platform::MessageKind::Show) {
    return false;
  }
  if (message.shown) {
    if (platform::Dialog* frame = page.Parent()) {
      frame->EnableControl(kFrameNextButton, true);
      frame->EnableControl(kFramePreviousButton, true);
    }
    Repaint(page);
  }
  return true;
}

bool InterimProcessingProc(platform::Dialog& page, const platform::Message& message) {
  if (message.kind == platform::MessageKind::Init) {
    return true;
  }
  if (message.kind != platform::MessageKind::Show) {
    return false;
  }
  if (message.shown) {
    if (platform::Dialog* frame = page.Parent()) {
      frame->SetControlText(kFrameNextButton, kStartOverCaption);
      frame->EnableControl(kFrameNextButton, true);
      frame->EnableControl(kFramePreviousButton, true);
      // Comes after the enabling, as a disabled button cannot take the focus.
      frame->SetFocus(kFrameNextButton);
    }
    Repaint(page);
  }
  return true;
}

}  // namespace hrefwise::shell
