// Dialog 101: the wizard frame, with its row of buttons, the step picture and the
// separator; the step pages sit in its right-hand area.
#pragma once

#include <span>

#include "platform/dialog_template.h"

namespace hrefwise::resources {

inline constexpr int kFrameDialogId = 101;
inline constexpr int kFrameAboutButton = 1016;
inline constexpr int kFrameHelpButton = 1072;
inline constexpr int kFrameRevertoButton = 1079;
inline constexpr int kFramePreviousButton = 1013;
inline constexpr int kFrameNextButton = 1014;
inline constexpr int kFrameExitButton = 1015;
inline constexpr int kFramePicture = 1017;
inline constexpr int kFrameSeparator = 1018;

// Where a step page's top left corner goes, in the frame's dialog units.
inline constexpr int kStepPageX = 105;
inline constexpr int kStepPageY = 5;
// Every step page is this large, in dialog units.
inline constexpr int kStepPageWidth = 231;
inline constexpr int kStepPageHeight = 186;

// The template of a step page: a captionless child dialog of the step page's size.
constexpr platform::DialogTemplate StepPageTemplate(
    int id, std::span<const platform::ControlTemplate> controls) {
  return platform::DialogTemplate{
      .id = id,
      .caption = "",
      .cx = kStepPageWidth,
      .cy = kStepPageHeight,
      .styles = platform::dialog_style::kChild,
      .controls = controls,
  };
}

const platform::DialogTemplate& FrameDialog();

}  // namespace hrefwise::resources
