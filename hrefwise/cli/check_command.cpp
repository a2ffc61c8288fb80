#include "hrefwise/cli/check_command.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "hrefwise/check/checking_observer.h"
#include "hrefwise/cli/check_options.h"
#include "hrefwise/cli/check_output.h"
#include "hrefwise/cli/file_list_builder.h"
#include "hrefwise/cli/scan_output.h"
#include "hrefwise/cli/terminal_progress.h"
#include "hrefwise/scan/file_kind.h"
#include "hrefwise/scan/run_model.h"
#include "hrefwise/scan/scan_driver.h"
#include "shared/text/printable_text.h"

namespace hrefwise::cli {
namespace {

constexpr const char* kCommandName = "hrefwise-cli check: ";

// The progress line and the stop request of the command line; the check shows no scan log.
// It also keeps which files were read: a page that cannot be read is passed over by the
// scan without a word, and a check that let it pass would pass a tree it never read.
class CheckProgress : public CliScanObserver {
 public:
  CheckProgress(bool showProgress, std::int32_t fileCount)
      : CliScanObserver(showProgress, fileCount), read_(static_cast<std::size_t>(fileCount)) {}
  void AddLogLine(const std::string& /*line*/) override {}
  void DocumentRead(std::int32_t fileIndex, const shared::text::DocumentBuffer& document) override {
    CliScanObserver::DocumentRead(fileIndex, document);
    read_[static_cast<std::size_t>(fileIndex)] = true;
  }
  bool WasRead(std::size_t fileIndex) const { return read_[fileIndex]; }

 private:
  std::vector<bool> read_;
};

// Says on standard error which listed pages, scripts and style sheets could not be read;
// true when there was one.
bool ReportUnreadFiles(const setup::FileList& files, const CheckProgress& progress) {
  bool any = false;
  for (std::size_t i = 0; i < files.Count(); ++i) {
    if (!progress.WasRead(i) && scan::KindOfPath(files.Entry(i)) != scan::FileKind::Other) {
      std::cerr << kCommandName << "cannot read " << shared::text::PrintableText(files.Entry(i))
                << "; its links are not checked\n";
      any = true;
    }
  }
  return any;
}

}  // namespace

int RunCheckCommand(const std::vector<std::string>& argv) {
  CheckArguments arguments;
  if (auto error = ParseCheckArguments(argv, arguments)) {
    std::cerr << kCommandName << shared::text::PrintableText(*error)
              << " (see hrefwise-cli --help)\n";
    return kExitUsage;
  }
  shared::fs::FileSystem& fs = shared::fs::RealFileSystem();
  scan::RunModel run;
  if (auto error = BuildFileList(arguments.common.paths, arguments.common.includeSubfolders, fs,
                                 run.EditFiles(), kCommandName)) {
    std::cerr << kCommandName << shared::text::PrintableText(*error) << "\n";
    return kExitUsage;
  }
  check::CheckSettings settings;
  if (auto error = MakeCheckSettings(arguments, fs, settings)) {
    std::cerr << kCommandName << shared::text::PrintableText(*error) << "\n";
    return kExitUsage;
  }
  CheckOutputOptions output{settings.orphans, settings.external, AbsoluteNormalPath(".")};

  // The checker reads the list and the table until it has finished.
  const scan::RunInUse hold(run);
  const setup::FileList& files = hold.files();
  check::LinkChecker checker(files, arguments.common.scanOptions, hold.table(), std::move(settings),
                             fs);
  const bool showProgress = !arguments.common.quiet && isatty(STDERR_FILENO) == 1;
  check::CheckingObserver<CheckProgress> observer(checker, showProgress,
                                                  static_cast<std::int32_t>(files.Count()));
  scan::ScanContext context{files, hold.table(), arguments.common.scanOptions, observer, fs};
  context.recordFingerprints = false;  // nothing is rewritten after a check
  checker.StudyIn(context);            // the links are judged on the workers
  context.jobs = arguments.common.jobs;
  CatchInterrupts();
  const scan::ScanOutcome outcome = scan::RunScan(context);
  observer.ClearProgress();
  if (outcome == scan::ScanOutcome::TooManyFiles) {
    std::cerr << kCommandName << TooManyFilesLine() << "\n";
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
  const bool unread = ReportUnreadFiles(files, observer);
  return report.findings.empty() && !unread ? kExitNoFindings : kExitFindings;
}

}  // namespace hrefwise::cli
