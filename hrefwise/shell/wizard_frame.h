// The wizard frame (dialog 101): the program's main window. It shows one step page at a
// time beside the step's picture, and its row of buttons moves between the steps, shows
// help, starts Reverto and ends the program.
#pragma once

#include <string>

namespace platform {
class Dialog;
struct Message;
}  // namespace platform

namespace hrefwise::shell {

// Runs the frame modally until Exit or the close request; `programDirectory` is the
// folder of the program file. Returns 0.
int RunWizard(const std::string& programDirectory);

bool WizardFrameProc(platform::Dialog& frame, const platform::Message& message);

// The running frame and its pages (nullptr when there is none), and where it stands.
platform::Dialog* FrameWindow();
platform::Dialog* StepPageWindow(int step);
int CurrentStep();

// "Now the changes will be applied permanently\nAre you sure that everything is correct?"
extern const std::string_view kApplyQuestion;

}  // namespace hrefwise::shell
