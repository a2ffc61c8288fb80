// Which page procedure and dialog serve each step, and what the About button runs. The
// frame creates the pages from this table, so a step's page is changed here alone. Every
// procedure is given the run that the frame owns (the pages that need no run ignore it).
#pragma once

#include <array>

#include "hrefwise/scan/run_model.h"
#include "hrefwise/shell/step_table.h"
#include "platform/dialog.h"
#include "platform/dialog_template.h"

namespace hrefwise::shell {

struct StepPageEntry {
  const platform::DialogTemplate& (*dialog)();
  bool (*proc)(platform::Dialog& page, const platform::Message& message, scan::RunModel& run);
};

const std::array<StepPageEntry, kStepCount>& StepPages();

// Runs the About box modally over the frame; does nothing while the program has none.
void RunAboutBox(platform::Dialog& frame);

}  // namespace hrefwise::shell
