#include "hrefwise/resources/dialogs/welcome_dialog.h"

#include <array>

#include "hrefwise/resources/dialogs/frame_dialog.h"

namespace hrefwise::resources {
namespace {

using platform::ControlKind;
namespace st = platform::style;

// The texts of the greeting and the link line are set when the page initialises.
constexpr std::array kControls = {
    platform::ControlTemplate{kWelcomeLogo, ControlKind::Picture, "", 22, 15, 187, 71},
    platform::ControlTemplate{kWelcomeGreeting, ControlKind::Text, "", 7, 110, 217, 8,
                              st::kAlignCentre},
    platform::ControlTemplate{kWelcomeLink, ControlKind::Text, "", 7, 120, 217, 8,
                              st::kAlignCentre},
};

constexpr platform::DialogTemplate kDialog = StepPageTemplate(kWelcomeDialogId, kControls);

}  // namespace

const platform::DialogTemplate& WelcomeDialog() {
  return kDialog;
}

}  // namespace hrefwise::resources
