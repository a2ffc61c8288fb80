#include "hrefwise/cli/check_command.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "hrefwise/check/link_checker.h"
#include "hrefwise/cli/check_options.h"
#include "hrefwise/cli/check_output.h"
#include "hrefwise/cli/file_list_builder.h"
#include "hrefwise/cli/terminal_progress.h"
#include "hrefwise/scan/scan_driver.h"

namespace hrefwise::cli {
namespace {

constexpr int kExitNoFindings = 0;
constexpr int kExitFindings = 1;
constexpr const char* kCommandName = "hrefwise-cli check: ";

// The scan's observer that hands every value and document to the checker besides
// showing the progress and answering the stop request.
class CheckingObserver : public CliScanObserver {
 public:
  CheckingObserver(bool showProgress, std::size_t fileCount, check::LinkChecker& checker)
      : CliScanObserver(showProgress, static_cast<std::int32_t>(fileCount)), checker_(checker) {}

  void AddLogLine(const std::string& /*line*/) override {}  // the check shows no scan log
  void UrlTaken(const shared::text::DocumentBuffer& document,
                const scan::TakenUrl& url) override {
    checker_.UrlTaken(document, url);
  }
  void DocumentScanned(std::int32_t fileIndex,
                       const shared::text::DocumentBuffer& document) override {
    checker_.DocumentScanned(fileIndex, document);
  }

 private:
  check::LinkChecker& checker_;
};

}  // namespace

int RunCheckCommand(const std::vector<std::string>& argv) {
  CheckArguments arguments;
  if (auto error = ParseCheckArguments(argv, arguments)) {
    std::cerr << kCommandName << *error << " (see hrefwise-cli --help)\n";
    return kExitUsage;
  }
  shared::fs::FileSystem& fs = shared::fs::RealFileSystem();
  setup::FileList files;
  if (auto error = BuildFileList(arguments.common.paths, arguments.common.includeSubfolders, fs,
                                 files)) {
    std::cerr << kCommandName << *error << "\n";
    return kExitUsage;
  }
  check::CheckSettings settings;
  if (auto error = MakeCheckSettings(arguments, fs, settings)) {
    std::cerr << kCommandName << *error << "\n";
    return kExitUsage;
  }
  CheckOutputOptions output{settings.orphans, settings.external,
                            AbsoluteNormalPath(".")};

  scan::LinkTable table;
  check::LinkChecker checker(files, arguments.common.scanOptions, table, std::move(settings));
  const bool showProgress = !arguments.common.quiet && isatty(STDERR_FILENO) == 1;
  CheckingObserver observer(showProgress, files.Count(), checker);
  const scan::ScanContext context{files, table, arguments.common.scanOptions, observer, fs};
  CatchInterrupts();
  const scan::ScanOutcome outcome = scan::RunScan(context);
  observer.ClearProgress();
  if (outcome == scan::ScanOutcome::TooManyFiles) {
    std::string message(scan::kTooManyFilesMessage);
    for (char& ch : message) {
      if (ch == '\n') {
        ch = ' ';
      }
    }
    std::cerr << kCommandName << message << "\n";
    return kExitUsage;
  }
  const check::CheckReport report = checker.Finish();
  switch (arguments.format) {
    case CheckFormat::Text:
      WriteCheckText(stdout, files, report, output);
      break;
    case CheckFormat::Json:
      WriteCheckJson(stdout, files, report, output);
      break;
    case CheckFormat::Github:
      WriteCheckGithub(stdout, files, report, output);
      break;
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    std::cerr << kCommandName << "could not write the output\n";
    return kExitFatal;
  }
  if (outcome == scan::ScanOutcome::Stopped) {
    return kExitStopped;
  }
  return report.findings.empty() ? kExitNoFindings : kExitFindings;
}

}  // namespace hrefwise::cli
