// The wizard frame (dialog 101): the program's main window. It shows one step page at a
// time beside the step's picture, and its row of buttons moves between the steps, shows
// help, starts Reverto and ends the program.
#pragma once

#include <string>

namespace platform {
class Dialog;
struct Message;
}  // namespace platform

namespace hrefwise::scan {
class RunModel;
}  // namespace hrefwise::scan

namespace hrefwise::shell {

// Runs the frame modally until Exit or the close request; `programDirectory` is the
// folder of the program file. The frame owns the run (file list and link table) that
// its pages work on, from the first step to the end. Returns 0.
int RunWizard(const std::string& programDirectory);

bool WizardFrameProc(platform::Dialog& frame, const platform::Message& message);

// The running frame and its pages (nullptr when there is none), and where it stands.
platform::Dialog* FrameWindow();
platform::Dialog* StepPageWindow(int step);
int CurrentStep();
// The run of the running frame (nullptr when there is none).
scan::RunModel* WizardRun();

// "Now the changes will be applied permanently\nAre you sure that everything is correct?"
extern const std::string_view kApplyQuestion;

}  // namespace hrefwise::shell
