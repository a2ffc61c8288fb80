// Plain pages for the steps whose own pages this build does not have yet (welcome, scan,
// results, processing). Each shows its step's title and sets the frame's buttons as
// that step's page does when shown, so the wizard can be walked from end to end.
#pragma once

#include "platform/dialog.h"
#include "platform/dialog_template.h"

namespace hrefwise::shell {

const platform::DialogTemplate& InterimWelcomeDialog();     // 102
const platform::DialogTemplate& InterimScanDialog();        // 105
const platform::DialogTemplate& InterimResultsDialog();     // 106
const platform::DialogTemplate& InterimProcessingDialog();  // 107

// Step 0: Next captioned "&Next >>" and enabled, Previous disabled, the file list's
// sideways extent reset.
bool InterimWelcomeProc(platform::Dialog& page, const platform::Message& message);
// Steps 3 and 4: Next and Previous enabled.
bool InterimMiddleProc(platform::Dialog& page, const platform::Message& message);
// Step 6: Next captioned "&Start over", enabled and focused.
bool InterimProcessingProc(platform::Dialog& page, const platform::Message& message);

}  // namespace hrefwise::shell
