/*
 * Binds each wizard step to its dialog and page procedure. The frame gets the table from StepPages
 * and calls every procedure with the same three arguments; WithoutRun drops the run for pages that
 * take only two.
 */
#include "hrefwise/shell/step_pages.h"

#include "hrefwise/pictures/about_box.h"
#include "hrefwise/pictures/welcome_page.h"
#include "hrefwise/resources/dialogs/deletion_options_dialog.h"
#include "hrefwise/resources/dialogs/file_list_dialog.h"
#include "hrefwise/resources/dialogs/processing_dialog.h"
#include "hrefwise/resources/dialogs/results_dialog.h"
#include "hrefwise/resources/dialogs/scan_dialog.h"
#include "hrefwise/resources/dialogs/search_options_dialog.h"
#include "hrefwise/resources/dialogs/welcome_dialog.h"
#include "hrefwise/review/results_page.h"
#include "hrefwise/rewrite/processing_page.h"
#include "hrefwise/scan/scan_page.h"
#include "hrefwise/setup/deletion_options_page.h"
#include "hrefwise/setup/file_list_page.h"
#include "hrefwise/setup/search_options_page.h"

namespace hrefwise::shell {
namespace {

// A page that works on no part of the run.
template <bool (*Proc)(platform::Dialog&, const platform::Message&)>
bool WithoutRun(platform::Dialog& page, const platform::Message& message, scan::RunModel&) {
  return Proc(page, message);
}

}  // namespace

// The position in the table is the step number, counted from 0. The stored setting names count
// from 1: the file list is entry 1 here, but its option is Step2Chk1. The dialogs are held as
// functions and are not built by this call.
const std::array<StepPageEntry, kStepCount>& StepPages() {
  static const std::array<StepPageEntry, kStepCount> pages = {{
      {&resources::WelcomeDialog, &WithoutRun<&pictures::WelcomePageProc>},
      {&resources::FileListDialog, &setup::FileListPageProc},
      {&resources::SearchOptionsDialog, &WithoutRun<&setup::SearchOptionsPageProc>},
      {&resources::ScanDialog, &scan::ScanPageProc},
      {&resources::ResultsDialog, &review::ResultsPageProc},
      {&resources::DeletionOptionsDialog, &WithoutRun<&setup::DeletionOptionsPageProc>},
      {&resources::ProcessingDialog, &rewrite::ProcessingPageProc},
  }};
  return pages;
}

void RunAboutBox(platform::Dialog& frame) {
  // The qualifier matters: without it the call would find this very function and recurse.
  pictures::RunAboutBox(frame);
}

}  // namespace hrefwise::shell
