/*
 * Drives the wizard from start to quit. RunWizard fills the shared state and runs the frame
 * modally; the Init message then loads the settings, creates the seven pages and shows the first.
 * After that the buttons lead through Next and Previous to MoveTo, which swaps page, picture and
 * title together. The routines share State(), so the folder and the run must be set before the
 * dialog starts.
 */
#include "hrefwise/shell/wizard_frame.h"

#include <array>
#include <fstream>
#include <string_view>

#include "hrefwise/resources/dialogs/frame_dialog.h"
#include "hrefwise/scan/run_model.h"
#include "hrefwise/setup/deletion_options_page.h"
#include "hrefwise/setup/file_list_page.h"
#include "hrefwise/shell/reverto_marker.h"
#include "hrefwise/shell/settings_store.h"
#include "hrefwise/shell/shell_routines.h"
#include "hrefwise/shell/step_pages.h"
#include "hrefwise/shell/step_picture.h"
#include "hrefwise/shell/step_table.h"
#include "platform/dialog.h"
#include "platform/prompts.h"
#include "platform/ui.h"
#include "platform/window_marker.h"
#include "shared/text/path_style.h"

namespace hrefwise::shell {

// The extern declaration in the header gives this constant external linkage. Without it, a const
// at namespace scope would be private to this file.
const std::string_view kApplyQuestion =
    "Now the changes will be applied permanently\nAre you sure that everything is correct?";

namespace {

using namespace hrefwise::resources;

constexpr std::string_view kPageCreationFailed = "Cannot create a step window!";
constexpr int kFrameIcon = 116;

// The pointers are borrowed: the run is a local of RunWizard, and the page entries stay null until
// Initialise has created them.
struct FrameState {
  std::string programDirectory;
  std::string revertoPath;
  int currentStep = 0;
  std::array<platform::Dialog*, kStepCount> stepPages{};
  platform::Dialog* frame = nullptr;
  scan::RunModel* run = nullptr;  // RunWizard's
};

FrameState& State() {
  static FrameState state;
  return state;
}

bool CanOpenForReading(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return file.is_open();
}

void SetTitle(platform::Dialog& frame) {
  frame.SetText(WindowTitle(State().currentStep));
}

// Each step starts with the focus on Next when it can be pressed, so that Enter goes
// forward (the first tab stop would be About). A page that moves the focus later, when
// its work ends, wins.
void FocusNext(platform::Dialog& frame) {
  if (frame.IsControlEnabled(kFrameNextButton)) {
    frame.SetFocus(kFrameNextButton);
  }
}

// Hides the current page and shows `step` with its picture and title.
void MoveTo(platform::Dialog& frame, int step) {
  FrameState& state = State();
  // The old page is found through currentStep, so it must be hidden before that changes.
  state.stepPages[static_cast<std::size_t>(state.currentStep)]->Show(false);
  // Only the restart from step 6 to step 0 empties the lists. Going back from step 1 to step 0
  // keeps the files.
  if (state.currentStep == kProcessingStep && step == kWelcomeStep) {
    setup::EmptyFileList();
    setup::EmptyReplacementUrls();
  }
  state.currentStep = step;
  ShowStepPicture(frame, step);
  state.stepPages[static_cast<std::size_t>(step)]->Show(true);
  // Title and focus come last: the title reads currentStep, and the focus check needs the state of
  // Next after the page was shown.
  SetTitle(frame);
  FocusNext(frame);
}

void Initialise(platform::Dialog& frame) {
  FrameState& state = State();
  frame.SetIcon(kFrameIcon);
  state.frame = &frame;
  state.currentStep = 0;
  state.stepPages.fill(nullptr);

  // The path is kept for StartOrRaiseReverto. The check is made once, so a Reverto installed later
  // is noticed only by the next run.
  state.revertoPath = RevertoPath(state.programDirectory, shared::text::NativePathStyle());
  if (!CanOpenForReading(state.revertoPath)) {
    frame.EnableControl(kFrameRevertoButton, false);
  }

  // Comes before the pages are created, so the stored values are in place when their procs get the
  // first message.
  LoadSettings();

  const platform::Rect origin = frame.MapDialogRect({kStepPageX, kStepPageY, 0, 0});
  const std::array<StepPageEntry, kStepCount>& pages = StepPages();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    scan::RunModel& run = *state.run;
    // The handler copies proc, because this variable is gone when later messages arrive. The run
    // can be held by reference, because RunWizard's object outlives the modal loop.
    const auto proc = pages[i].proc;
    platform::Dialog* page = platform::CreateChildDialog(
        pages[i].dialog(),
        [proc, &run](platform::Dialog& dialog, const platform::Message& message) {
          return proc(dialog, message, run);
        },
        frame);
    if (page == nullptr) {
      FatalError(kPageCreationFailed);
    }
    state.stepPages[i] = page;
    page->Move(origin.x, origin.y);
  }
  RegisterBusyWindows(&frame, state.stepPages[kFileListStep], state.stepPages[kResultsStep]);

  // Step 0 is shown directly rather than through MoveTo, as there is no earlier page to hide.
  ShowStepPicture(frame, 0);
  state.stepPages[0]->Show(true);
  SetTitle(frame);
  FocusNext(frame);
}

void Next(platform::Dialog& frame) {
  FrameState& state = State();
  if (state.currentStep == kDeletionOptionsStep) {
    platform::MessageBoxRequest request;
    request.text = kApplyQuestion;
    request.caption = kProgramName;
    request.buttons = platform::MessageButtons::YesNo;
    request.icon = platform::MessageIcon::Question;
    if (platform::ShowMessageBox(&frame, request) != platform::Answer::Yes) {
      return;
    }
  }
  // Step 6 wraps to 0 and the others add one, so 5 becomes 6 at most and the index stays inside
  // the page array.
  MoveTo(frame, state.currentStep == kProcessingStep ? kWelcomeStep : state.currentStep + 1);
}

void Previous(platform::Dialog& frame) {
  // Without the guard, step 0 would give -1, which the cast turns into an index far beyond the
  // array.
  if (State().currentStep > 0) {
    MoveTo(frame, State().currentStep - 1);
  }
}

void EndProgram() {
  SaveSettings();
  platform::PostQuit(0);
}

void ShowHelp() {
  platform::ShowHelp(
      HelpAddress(State().programDirectory, State().currentStep, shared::text::NativePathStyle()));
}

void StartOrRaiseReverto() {
  // Only NoWindow starts the program. Any other answer, such as one for a window with the title
  // but another marker, starts nothing.
  if (platform::KnockWindow(kRevertoTitle, kRevertoMarker) == platform::KnockResult::NoWindow) {
    platform::StartProgram(State().revertoPath);
  }
}

}  // namespace

int RunWizard(const std::string& programDirectory) {
  scan::RunModel run;
  State().programDirectory = programDirectory;
  State().run = &run;
  platform::RunModalDialog(FrameDialog(), &WizardFrameProc, nullptr);
  // Drops the pointer to run before that local is destroyed; WizardRun and FrameWindow give null
  // from here on.
  State() = FrameState{};
  return 0;
}

bool WizardFrameProc(platform::Dialog& frame, const platform::Message& message) {
  switch (message.kind) {
    case platform::MessageKind::Init:
      Initialise(frame);
      return true;
    case platform::MessageKind::Close:
      // A close during a long job: the job stops at its next Esc poll, and the quit is
      // asked for again when it has ended (SetWizardBusy).
      if (WizardIsBusy()) {
        // There is no return here: the settings are saved and the quit is posted even while the
        // job still runs.
        RequestStopForClose();
      }
      EndProgram();
      return true;
    case platform::MessageKind::Help:
      ShowHelp();
      return true;
    case platform::MessageKind::Command:
      switch (message.id) {
        case kFrameNextButton:
          Next(frame);
          return true;
        case kFramePreviousButton:
          Previous(frame);
          return true;
        case kFrameExitButton:
          EndProgram();
          return true;
        case kFrameAboutButton:
          RunAboutBox(frame);
          return true;
        case kFrameHelpButton:
          ShowHelp();
          return true;
        case kFrameRevertoButton:
          StartOrRaiseReverto();
          return true;
        case platform::kIdCancel:
          return true;  // Esc never closes the frame
        default:
          return false;
      }
    default:
      return false;
  }
}

platform::Dialog* FrameWindow() {
  return State().frame;
}

platform::Dialog* StepPageWindow(int step) {
  if (step < 0 || step >= kStepCount) {
    return nullptr;
  }
  return State().stepPages[static_cast<std::size_t>(step)];
}

int CurrentStep() {
  return State().currentStep;
}

scan::RunModel* WizardRun() {
  return State().run;
}

}  // namespace hrefwise::shell
