#include "hrefwise/cli/fix_command.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <unordered_set>

#include "hrefwise/cli/cli_options.h"
#include "hrefwise/cli/file_list_builder.h"
#include "hrefwise/cli/fix_options.h"
#include "hrefwise/cli/json_writer.h"
#include "hrefwise/cli/plan.h"
#include "hrefwise/cli/planning_observer.h"
#include "hrefwise/cli/scan_output.h"
#include "hrefwise/cli/terminal_progress.h"
#include "hrefwise/rewrite/process_files.h"
#include "hrefwise/rewrite/processing_status.h"
#include "hrefwise/scan/scan_driver.h"
#include "shared/fs/file_system.h"

namespace hrefwise::cli {
namespace {

constexpr int kExitAllProcessed = 0;
constexpr int kExitSomePassedOver = 1;
constexpr std::string_view kCommand = "hrefwise-cli fix: ";
constexpr std::string_view kChangedSincePlan =
    ": changed since the plan was made; left untouched\n";
// A plan is a JSON text; one larger than this is not one that a scan wrote.
constexpr std::uint64_t kMaxPlanSize = 1ull << 32;

// Reports of processing: the log is kept for the output, a changed file of a plan is
// refused and named on standard error, and Ctrl-C stops after the file being written.
class FixProcessingObserver final : public rewrite::ProcessingObserver {
 public:
  FixProcessingObserver(bool showProgress, const Plan* plan)
      : progress_(showProgress), plan_(plan) {}

  void AddLogLine(const std::string& line) override { log.push_back(line); }
  void SetProgress(std::int32_t index, std::int32_t count) override {
    progress_.SetFileProgress(index, count);
  }
  bool AcceptFile(std::int32_t index, const std::string& path, std::string_view bytes) override {
    asked_.insert(index);
    if (plan_ == nullptr || MatchesPlan(plan_->entries[static_cast<std::size_t>(index)], bytes)) {
      return true;
    }
    progress_.ClearProgress();
    std::cerr << kCommand << path << kChangedSincePlan;
    return false;
  }
  bool StopRequested() override { return TakeInterrupt(); }
  void ClearProgress() { progress_.ClearProgress(); }

  // A file that is missing, unreadable or empty is passed over before AcceptFile is asked.
  // With a plan, such a file is named as changed too, unless the plan saw it the same way
  // (size -1 for unreadable, 0 for empty).
  void ReportPassedOverChanges(const std::vector<rewrite::FileOutcome>& outcomes) const {
    if (plan_ == nullptr) {
      return;
    }
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
      const PlanFile& entry = plan_->entries[i];
      const bool changed = (outcomes[i] == rewrite::FileOutcome::Unreadable && entry.size >= 0 &&
                            !asked_.contains(static_cast<std::int32_t>(i))) ||
                           (outcomes[i] == rewrite::FileOutcome::Empty && entry.size != 0);
      if (changed) {
        std::cerr << kCommand << entry.path << kChangedSincePlan;
      }
    }
  }

  std::vector<std::string> log;

 private:
  CliScanObserver progress_;
  const Plan* plan_;
  std::unordered_set<std::int32_t> asked_;  // the files AcceptFile was asked about
};

std::vector<PlanEntry> PlanEntriesOf(const Plan& plan) {
  std::vector<PlanEntry> entries;
  for (const PlanFile& file : plan.entries) {
    entries.push_back(PlanEntry{file.path, file.size, file.sha256});
  }
  return entries;
}

}  // namespace

int RunFixCommand(const std::vector<std::string>& argv) {
  CommonArguments arguments;
  FixArguments fix;
  std::string optionError;
  auto extra = [&](std::string_view argument) {
    return ParseFixOption(argument, fix, optionError);
  };
  if (auto error = ParseArguments(argv, arguments, /*needPaths=*/false, extra)) {
    std::cerr << kCommand << *error << " (see hrefwise-cli --help)\n";
    return kExitUsage;
  }
  // A plan is outside input: the PATHs, not the plan, name the files that may be written.
  if (!optionError.empty() || arguments.paths.empty()) {
    std::cerr << kCommand << (optionError.empty() ? "no PATH given" : optionError)
              << " (see hrefwise-cli --help)\n";
    return kExitUsage;
  }
  shared::fs::FileSystem& fs = shared::fs::RealFileSystem();
  const bool showProgress = !arguments.quiet && isatty(STDERR_FILENO) == 1;

  std::optional<Plan> plan;
  std::vector<std::string> files;
  setup::FileList fileList;
  if (auto error = BuildFileList(arguments.paths, arguments.includeSubfolders, fs, fileList)) {
    std::cerr << kCommand << *error << "\n";
    return kExitUsage;
  }
  files = fileList.Entries();
  if (fix.planPath) {
    std::string text;
    std::string error;
    if (fs.ReadFile(AbsoluteNormalPath(*fix.planPath), text, kMaxPlanSize) !=
        shared::fs::ReadStatus::Ok) {
      error = "cannot be read";
    } else {
      plan = ReadPlan(text, error);
    }
    if (plan && files != plan->files) {
      error = "its file list differs from the one the PATHs give";
      plan.reset();
    }
    if (plan && files.size() > scan::kMaxScanFiles) {
      std::cerr << kCommand << TooManyFilesLine() << "\n";
      return kExitUsage;
    }
    if (plan) {
      if (auto misfit = CheckRecordsFitFiles(*plan, fs)) {
        error = *misfit;
        plan.reset();
      }
    }
    if (!plan) {
      std::cerr << kCommand << "unreadable plan " << *fix.planPath << ": " << error << "\n";
      return kExitUsage;
    }
  }

  CatchInterrupts();
  scan::LinkTable scanned;
  const scan::LinkTable* table = &scanned;
  std::vector<std::string> scanLog;
  std::string scanStatus;
  std::vector<PlanEntry> planEntries;
  if (plan) {
    table = &plan->table;
    scanStatus = plan->status;
    planEntries = PlanEntriesOf(*plan);
  } else {
    PlanningObserver observer(showProgress, files.size(), arguments.json);
    const scan::ScanContext context{fileList, scanned, arguments.scanOptions, observer, fs};
    const scan::ScanOutcome outcome = scan::RunScan(context);
    observer.ClearProgress();
    if (outcome == scan::ScanOutcome::TooManyFiles) {
      std::cerr << kCommand << TooManyFilesLine() << "\n";
      return kExitUsage;
    }
    const bool stopped = outcome == scan::ScanOutcome::Stopped;
    scanLog = observer.log();
    scanStatus = scan::ScanStatusText(stopped ? scan::ScanStatus::Stopped : scan::ScanStatus::Done,
                                      scanned.recordCount(), files.size());
    if (arguments.json) {
      planEntries = observer.Plan(files, fs);
    }
    if (stopped) {
      // Stopped before anything was written: the scan's result is all there is.
      if (arguments.json) {
        WriteScanJson(stdout, fileList, scanned, scanLog, scanStatus, planEntries);
      } else {
        WriteScanText(stdout, scanLog, scanned, scanStatus);
      }
      std::fflush(stdout);
      return kExitStopped;
    }
  }

  FixProcessingObserver observer(showProgress, plan ? &*plan : nullptr);
  const rewrite::ProcessingResult result =
      rewrite::ProcessFiles(fs, files, *table, fix.deletion, observer);
  observer.ClearProgress();
  observer.ReportPassedOverChanges(result.outcomes);
  if (result.fatal) {
    std::cerr << rewrite::kDiskWritingError << "\n";
    return kExitFatal;
  }
  const std::string status =
      result.stopped ? *rewrite::ProcessingStatusText(2)
                     : *rewrite::ProcessingStatusText(1, result.processed, table->recordCount());

  if (arguments.json) {
    std::string buffer;
    JsonWriter json(buffer, stdout);
    json.BeginObject();
    WriteScanMembers(json, fileList, *table, scanLog, scanStatus, planEntries);
    json.Key("processingLog");
    json.StringArray(observer.log);
    json.Key("processingStatus");
    json.String(status);
    json.Key("processed");
    json.Number(result.processed);
    json.EndObject();
    json.Flush();
  } else {
    WriteScanText(stdout, scanLog, *table, scanStatus);
    for (const std::string& line : observer.log) {
      std::fwrite(line.data(), 1, line.size(), stdout);
      std::fputc('\n', stdout);
    }
    std::fwrite(status.data(), 1, status.size(), stdout);
    std::fputc('\n', stdout);
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    std::cerr << kCommand << "could not write the output\n";
    return kExitFatal;
  }
  if (result.stopped) {
    return kExitStopped;
  }
  for (rewrite::FileOutcome outcome : result.outcomes) {
    if (outcome != rewrite::FileOutcome::Rewritten && outcome != rewrite::FileOutcome::OtherType) {
      return kExitSomePassedOver;
    }
  }
  return kExitAllProcessed;
}

}  // namespace hrefwise::cli
