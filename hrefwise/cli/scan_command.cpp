/*
 * Turns an argument list into one finished scan and its exit status. The arguments yield a file
 * list inside a RunModel, RunScan fills that model's link table while the observer gathers the log
 * lines, and table, log and status line are then written to standard output as JSON or text. Usage
 * errors and too many files return before any result is written. A stopped scan still prints what
 * it found, and only its status line and exit status tell it apart.
 */
#include "hrefwise/cli/scan_command.h"

#include <cstdio>
#include <iostream>

#include "hrefwise/cli/cli_options.h"
#include "hrefwise/cli/console.h"
#include "hrefwise/cli/file_list_builder.h"
#include "hrefwise/cli/planning_observer.h"
#include "hrefwise/cli/scan_output.h"
#include "hrefwise/cli/terminal_progress.h"
#include "hrefwise/scan/run_model.h"
#include "hrefwise/scan/scan_driver.h"
#include "shared/fs/file_system.h"
#include "shared/text/printable_text.h"

namespace hrefwise::cli {
int RunScanCommand(const std::vector<std::string>& argv) {
  CommonArguments arguments;
  if (auto error = ParseArguments(argv, arguments, /*needPaths=*/true)) {
    std::cerr << "hrefwise-cli scan: " << shared::text::PrintableText(*error)
              << " (see hrefwise-cli --help)\n";
    return kExitUsage;
  }
  shared::fs::FileSystem& fs = shared::fs::RealFileSystem();
  scan::RunModel run;
  if (auto error =
          BuildFileList(arguments.paths, arguments.includeSubfolders, fs, run.EditFiles(),
                        "hrefwise-cli scan: ")) {
    std::cerr << "hrefwise-cli scan: " << shared::text::PrintableText(*error) << "\n";
    return kExitUsage;
  }
  const setup::FileList& files = run.files();
  const scan::LinkTable& table = run.table();

  const bool showProgress = !arguments.quiet && StandardErrorIsTerminal();
  PlanningObserver observer(showProgress, files.Count());
  CatchInterrupts();
  scan::ScanOutcome outcome = scan::ScanOutcome::Done;
  {
    // The hold covers just this block; the output below reads `files` and `table` after it has
    // ended.
    const scan::RunInUse hold(run);
    scan::ScanContext context{hold.files(), hold.table(), arguments.scanOptions, observer, fs};
    context.recordFingerprints = arguments.json;  // only the plan needs them
    context.jobs = arguments.jobs;
    outcome = scan::RunScan(context);
  }
  // The progress line must go before anything else is printed, or the next line would be written
  // onto it when both streams share a terminal.
  observer.ClearProgress();
  if (outcome == scan::ScanOutcome::TooManyFiles) {
    std::cerr << "hrefwise-cli scan: " << TooManyFilesLine() << "\n";
    return kExitUsage;
  }
  const bool stopped = outcome == scan::ScanOutcome::Stopped;
  const std::string status =
      scan::ScanStatusText(stopped ? scan::ScanStatus::Stopped : scan::ScanStatus::Done,
                           table.recordCount(), files.Count());
  if (arguments.json) {
    WriteScanJson(stdout, files, table, observer.log(), status,
                  PlanningObserver::Plan(files.Entries(), table, fs, arguments.jobs));
  } else {
    WriteScanText(stdout, observer.log(), table, status);
  }
  // stdout is buffered, so a full disk may show only at the flush, while ferror remembers writes
  // that failed earlier. This comes before the `stopped` test, so lost output outranks
  // kExitStopped.
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    std::cerr << "hrefwise-cli scan: could not write the output\n";
    return kExitFatal;
  }
  if (stopped) {
    return kExitStopped;
  }
  return table.recordCount() > 0 ? kExitRecords : kExitNoRecords;
}

}  // namespace hrefwise::cli
