/*
 * Repairs the files that the PATHs name, using link records from a saved plan or from a scan made
 * on the spot. RunFixCommand lists the files first, then gets the records, hands both to
 * ProcessFiles and prints the scan's and the processing's results together at the end. Records
 * name files by their index in the list, so the list, the table and the outcomes must keep one
 * order. Usage errors and a refused plan end the command before any file is rewritten.
 */
#include "hrefwise/cli/fix_command.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

#include "hrefwise/cli/cli_options.h"
#include "hrefwise/cli/console.h"
#include "hrefwise/cli/file_list_builder.h"
#include "hrefwise/cli/fix_options.h"
#include "hrefwise/cli/json_writer.h"
#include "hrefwise/cli/plan.h"
#include "hrefwise/cli/planning_observer.h"
#include "hrefwise/cli/scan_output.h"
#include "hrefwise/cli/sync_files.h"
#include "hrefwise/cli/terminal_progress.h"
#include "hrefwise/rewrite/process_files.h"
#include "hrefwise/rewrite/processing_status.h"
#include "hrefwise/scan/run_model.h"
#include "hrefwise/scan/scan_driver.h"
#include "shared/fs/file_system.h"
#include "shared/hash/sha256.h"
#include "shared/text/printable_text.h"

namespace hrefwise::cli {
namespace {

constexpr std::string_view kCommand = "hrefwise-cli fix: ";
// A plan is a JSON text; one larger than this is not one that a scan wrote.
constexpr std::uint64_t kMaxPlanSize = 1ull << 32;

// How many names each listed file has (its hard links; 1 where that is not known). A
// file is rewritten by a rename under its listed name: its other names keep the file
// with the old text.
std::vector<std::uintmax_t> NameCounts(const std::vector<std::string>& files) {
  std::vector<std::uintmax_t> counts;
  counts.reserve(files.size());
  for (const std::string& file : files) {
    std::error_code error;
    const std::uintmax_t count = std::filesystem::hard_link_count(file, error);
    // A count that cannot be had still takes its place, as 1, so that counts[i] goes on belonging
    // to files[i].
    counts.push_back(error ? 1 : count);
  }
  return counts;
}

// Names each rewritten file that had other names, which still hold its old text.
void WriteOtherNameNotes(const std::vector<std::string>& files,
                         const std::vector<std::uintmax_t>& nameCounts,
                         const std::vector<rewrite::FileOutcome>& outcomes) {
  // The outcomes and the counts are matched by index, and the loop ends with the shorter of the
  // two. A file with 3 names is reported as having 2 others.
  for (std::size_t i = 0; i < outcomes.size() && i < nameCounts.size(); ++i) {
    if (outcomes[i] == rewrite::FileOutcome::Rewritten && nameCounts[i] > 1) {
      std::cerr << kCommand << shared::text::PrintableText(files[i]) << " has "
                << nameCounts[i] - 1
                << " other name(s) (hard links), which keep its old text: only this name "
                   "was rewritten\n";
    }
  }
}

// Reports of processing: the log is kept for the output, a file passed over is named on
// standard error with its reason, and Ctrl-C stops after the file being written.
class FixProcessingObserver final : public rewrite::ProcessingObserver {
 public:
  explicit FixProcessingObserver(bool showProgress) : progress_(showProgress) {}

  void AddLogLine(const std::string& line) override { log.push_back(line); }
  void FilePassedOver(std::int32_t /*index*/, const std::string& path,
                      std::string_view reason) override {
    // The progress line and this message share standard error, so the line is cleared before the
    // message is written.
    progress_.ClearProgress();
    std::cerr << kCommand << shared::text::PrintableText(path) << ": " << reason << "\n";
  }
  void SetProgress(std::int32_t index, std::int32_t count) override {
    progress_.SetFileProgress(index, count);
  }
  // TakeInterrupt resets what it reports: one Ctrl-C answers true once, and the caller has to stop
  // on that answer.
  bool StopRequested() override { return TakeInterrupt(); }
  void ClearProgress() { progress_.ClearProgress(); }

  std::vector<std::string> log;

 private:
  CliScanObserver progress_;
};

// The plan's view of its files as the fingerprints that processing checks them against.
void RecordPlannedFiles(Plan& plan) {
  // An entry's position is its file's index in the table. An entry with a negative size or a
  // digest that does not parse gets no fingerprint.
  for (std::size_t i = 0; i < plan.entries.size(); ++i) {
    const PlanFile& entry = plan.entries[i];
    const std::optional<std::array<std::uint8_t, 32>> digest =
        shared::hash::DigestOfHex(entry.sha256);
    if (entry.size >= 0 && digest) {
      scan::RecordScannedFile(plan.table, static_cast<std::int32_t>(i),
                              shared::hash::FileFingerprint{entry.size, *digest});
    }
  }
}

// The plan's own sizes and digests are repeated in the JSON output; nothing is computed again from
// the files.
std::vector<PlanEntry> PlanEntriesOf(const Plan& plan) {
  std::vector<PlanEntry> entries;
  for (const PlanFile& file : plan.entries) {
    entries.push_back(PlanEntry{file.path, file.size, file.sha256});
  }
  return entries;
}

}  // namespace

// The exit status is settled in a fixed order once processing is over: failed output, a fatal
// error, a failed flush, a stop, then files passed over.
int RunFixCommand(const std::vector<std::string>& argv) {
  CommonArguments arguments;
  FixArguments fix;
  std::string optionError;
  // ParseFixOption leaves its message in optionError, which is looked at only after ParseArguments
  // has returned without an error of its own.
  auto extra = [&](std::string_view argument) {
    return ParseFixOption(argument, fix, optionError);
  };
  if (auto error = ParseArguments(argv, arguments, /*needPaths=*/false, extra)) {
    std::cerr << kCommand << shared::text::PrintableText(*error) << " (see hrefwise-cli --help)\n";
    return kExitUsage;
  }
  // A plan is outside input: the PATHs, not the plan, name the files that may be written.
  if (!optionError.empty() || arguments.paths.empty()) {
    std::cerr << kCommand
              << shared::text::PrintableText(optionError.empty() ? "no PATH given" : optionError)
              << " (see hrefwise-cli --help)\n";
    return kExitUsage;
  }
  shared::fs::FileSystem& fs = shared::fs::RealFileSystem();
  // Progress is for a person watching: with standard error sent to a file or a pipe, none is
  // shown.
  const bool showProgress = !arguments.quiet && StandardErrorIsTerminal();

  std::optional<Plan> plan;
  std::vector<std::string> files;
  scan::RunModel run;
  if (auto error =
          BuildFileList(arguments.paths, arguments.includeSubfolders, fs, run.EditFiles(),
                        kCommand)) {
    std::cerr << kCommand << shared::text::PrintableText(*error) << "\n";
    return kExitUsage;
  }
  const setup::FileList& fileList = run.files();
  files = fileList.Entries();
  if (fix.planPath) {
    std::string text;
    std::string error;
    // Each failure below sets error and leaves plan empty, so that the single check further down
    // reports it.
    if (fs.ReadFile(AbsoluteNormalPath(*fix.planPath), text, kMaxPlanSize) !=
        shared::fs::ReadStatus::Ok) {
      error = "cannot be read";
    } else {
      plan = ReadPlan(text, error);
    }
    // The comparison takes in the order as well as the names: a plan for a.htm, b.htm does not fit
    // PATHs that give b.htm, a.htm, because its record for file 0 would then be applied to the
    // wrong file.
    if (plan && files != plan->files) {
      error = "its file list differs from the one the PATHs give";
      plan.reset();
    }
    // Without a plan the scan finds this out itself and answers TooManyFiles.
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
      std::cerr << kCommand << "unreadable plan " << shared::text::PrintableText(*fix.planPath)
                << ": " << shared::text::PrintableText(error) << "\n";
      return kExitUsage;
    }
    RecordPlannedFiles(*plan);
  }

  // Until here Ctrl-C ends the program in the usual way, which does no harm as nothing has been
  // written. From here on it is only recorded, and the observers' polls act on it.
  CatchInterrupts();
  const scan::LinkTable& scanned = run.table();
  // Points at the scan's table unless a plan takes its place, so that processing and output need
  // not know where the records came from.
  const scan::LinkTable* table = &scanned;
  std::vector<std::string> scanLog;
  std::string scanStatus;
  std::vector<PlanEntry> planEntries;
  if (plan) {
    table = &plan->table;
    scanStatus = plan->status;
    planEntries = PlanEntriesOf(*plan);
  } else {
    PlanningObserver observer(showProgress, files.size());
    scan::ScanOutcome outcome = scan::ScanOutcome::Done;
    {
      const scan::RunInUse hold(run);
      scan::ScanContext context{hold.files(), hold.table(), arguments.scanOptions, observer, fs};
      context.jobs = arguments.jobs;
      outcome = scan::RunScan(context);
    }
    observer.ClearProgress();
    if (outcome == scan::ScanOutcome::TooManyFiles) {
      std::cerr << kCommand << TooManyFilesLine() << "\n";
      return kExitUsage;
    }
    const bool stopped = outcome == scan::ScanOutcome::Stopped;
    scanLog = observer.log();
    scanStatus = scan::ScanStatusText(stopped ? scan::ScanStatus::Stopped : scan::ScanStatus::Done,
                                      scanned.recordCount(), files.size());
    // Made before processing starts, so the entries describe the files as they were before the
    // rewriting. Text output has no use for them.
    if (arguments.json) {
      planEntries = PlanningObserver::Plan(files, scanned, fs, arguments.jobs);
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

  // The names are counted before processing: afterwards the listed name belongs to a new file, and
  // the links to the old one could no longer be seen from it.
  const std::vector<std::uintmax_t> nameCounts = NameCounts(files);
  FixProcessingObserver observer(showProgress);
  rewrite::ProcessingResult result;
  {
    const scan::RunInUse hold(run);
    result = rewrite::ProcessFiles(fs, files, fileList.Places(), *table, fix.deletion, observer,
                                   shared::text::NativePathStyle(),
                                   plan ? rewrite::RecordSource::Plan : rewrite::RecordSource::Scan,
                                   arguments.jobs);
  }
  observer.ClearProgress();
  WriteOtherNameNotes(files, nameCounts, result.outcomes);
  bool synced = true;
  if (fix.sync) {
    // Only files that were rewritten are flushed. A failure is kept in synced and reported after
    // the output, so the user still gets the results.
    std::vector<std::string> written;
    for (std::size_t i = 0; i < result.outcomes.size(); ++i) {
      if (result.outcomes[i] == rewrite::FileOutcome::Rewritten) {
        written.push_back(files[i]);
      }
    }
    synced = SyncWrittenFiles(written);
  }
  // After a fatal error the output still tells what was done up to there; the JSON
  // object's status is the one the page shows at that moment.
  const std::string status =
      result.fatal     ? *rewrite::ProcessingStatusText(0)
      : result.stopped ? *rewrite::ProcessingStatusText(2)
                       : *rewrite::ProcessingStatusText(1, result.processed, table->recordCount());

  if (arguments.json) {
    std::string buffer;
    JsonWriter json(buffer, stdout);
    json.BeginObject();
    // Adds the scan's members to the object already open, so the scan and the processing come out
    // as one JSON object.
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
      WriteTextLine(stdout, line);
    }
    if (!result.fatal) {  // the run did not end: no status line to give
      WriteTextLine(stdout, status);
    }
  }
  // ferror catches a write that failed earlier, even if this last flush succeeds. The files have
  // been rewritten by then; the status says only that the report is incomplete.
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    std::cerr << kCommand << "could not write the output\n";
    return kExitFatal;
  }
  if (result.fatal) {
    std::cerr << rewrite::kDiskWritingError << "\n";
    return kExitFatal;
  }
  if (!synced) {
    std::cerr << kCommand << "the written files could not all be flushed to the disk\n";
    return kExitFatal;
  }
  if (result.stopped) {
    return kExitStopped;
  }
  for (rewrite::FileOutcome outcome : result.outcomes) {
    // A file of another type does not count against the run: two pages processed and one image
    // left alone still give kExitAllProcessed.
    if (!rewrite::Processed(outcome) && outcome != rewrite::FileOutcome::OtherType) {
      return kExitSomePassedOver;
    }
  }
  return kExitAllProcessed;
}

}  // namespace hrefwise::cli
