#include "hrefwise/shell/step_pages.h"

#include "hrefwise/resources/dialogs/deletion_options_dialog.h"
#include "hrefwise/resources/dialogs/file_list_dialog.h"
#include "hrefwise/resources/dialogs/search_options_dialog.h"
#include "hrefwise/setup/deletion_options_page.h"
#include "hrefwise/setup/file_list_page.h"
#include "hrefwise/setup/search_options_page.h"
#include "hrefwise/shell/interim_pages.h"

namespace hrefwise::shell {

const std::array<StepPageEntry, kStepCount>& StepPages() {
  static const std::array<StepPageEntry, kStepCount> pages = {{
      {&InterimWelcomeDialog, &InterimWelcomeProc},
      {&resources::FileListDialog, &setup::FileListPageProc},
      {&resources::SearchOptionsDialog, &setup::SearchOptionsPageProc},
      {&InterimScanDialog, &InterimMiddleProc},
      {&InterimResultsDialog, &InterimMiddleProc},
      {&resources::DeletionOptionsDialog, &setup::DeletionOptionsPageProc},
      {&InterimProcessingDialog, &InterimProcessingProc},
  }};
  return pages;
}

void RunAboutBox(platform::Dialog& /*frame*/) {}

}  // namespace hrefwise::shell
