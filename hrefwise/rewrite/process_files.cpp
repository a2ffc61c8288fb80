#include "hrefwise/rewrite/process_files.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <vector>

#include "hrefwise/rewrite/file_rewriter.h"
#include "hrefwise/rewrite/passed_over.h"
#include "hrefwise/rewrite/processing_schedule.h"
#include "hrefwise/scan/file_kind.h"
#include "shared/text/split_path.h"
#include "shared/work/ordered_work.h"

namespace hrefwise::rewrite {
namespace {

using shared::fs::FileSystem;
using shared::text::PathStyle;

}  // namespace

bool IsHandledFile(std::string_view path, PathStyle style) {
  return scan::IsScannedExtension(shared::text::SplitPath(path, style).ext);
}

std::string BackupName(std::string_view path) {
  std::string name(path);
  name += kBackupSuffix;
  return name;
}

std::string_view PassedOverReason(FileOutcome outcome, RecordSource source) {
  switch (outcome) {
    case FileOutcome::Unreadable:
      return kReasonUnreadable;
    case FileOutcome::Empty:
      return kReasonEmpty;
    case FileOutcome::Changed:
      return source == RecordSource::Plan ? kReasonChangedSincePlan : kReasonChangedSinceScan;
    case FileOutcome::InUse:
      return kReasonInUse;
    case FileOutcome::HeldOpen:
      return kReasonHeldOpen;
    case FileOutcome::BackupNameTooLong:
      return kReasonBackupNameTooLong;
    case FileOutcome::BackupNameIsAFolder:
      return kReasonBackupNameIsAFolder;
    case FileOutcome::BackupNameIsAnothers:
      return kReasonBackupNameIsAnothers;
    case FileOutcome::FolderRefused:
      return kReasonFolderRefusesTemporary;
    case FileOutcome::OwnerNotKept:
      return kReasonOwnerNotKept;
    case FileOutcome::NotWritable:
      return kReasonNotWritable;
    case FileOutcome::LeadsOutside:
      return kReasonLinkLeavesList;
    case FileOutcome::LinksElsewhere:
      return kReasonLinkToOtherFolder;
    case FileOutcome::NotReached:
    case FileOutcome::OtherType:
    case FileOutcome::WriteFailed:
    case FileOutcome::Unchanged:
    case FileOutcome::Rewritten:
      break;
  }
  return {};
}

std::string PassedOverLogLine(std::string_view path, std::string_view reason) {
  std::string line = "\"";
  line += path;
  line += "\": ";
  line += reason;
  return line;
}

namespace {

// The calling thread's side of a run: it takes the files' results in list order and
// reports them, and it alone asks the observer whether to stop.
class Merge {
 public:
  Merge(const std::vector<std::string>& fileList, ProcessingObserver& observer,
        ProcessingGate& gate, RecordSource source, ProcessingResult& result)
      : fileList_(fileList), observer_(observer), gate_(gate), source_(source), result_(result) {}

  // Reports file `index`, whose work gave `file`. After a stop or a fatal error the files
  // that were in flight are still reported; the ones never started are not.
  void Report(std::size_t index, const FileResult& file) {
    result_.outcomes[index] = file.outcome;
    const std::string& path = fileList_[index];
    switch (file.outcome) {
      case FileOutcome::NotReached:
        return;
      case FileOutcome::WriteFailed:
        observer_.AddLogLine(file.logLine);
        result_.fatal = true;
        return;
      case FileOutcome::Unchanged:  // reported as processed, which it is
      case FileOutcome::Rewritten:
        observer_.AddLogLine(file.logLine);
        processed_ += file.records;
        break;
      default:
        if (const std::string_view reason = PassedOverReason(file.outcome, source_);
            !reason.empty()) {
          observer_.FilePassedOver(static_cast<std::int32_t>(index), path, reason);
          observer_.AddLogLine(PassedOverLogLine(path, reason));
        }
        break;
    }
    if (Going()) {
      observer_.SetProgress(static_cast<std::int32_t>(index),
                            static_cast<std::int32_t>(fileList_.size()));
      AskWhetherToStop();
    }
  }

  // While the merge waits for a file.
  void Wait() {
    observer_.Waiting();
    if (Going()) {
      AskWhetherToStop();
    }
  }

  void Finish() { result_.processed = result_.stopped ? -1 : processed_; }

 private:
  bool Going() const { return !result_.stopped && !result_.fatal; }

  // No new file starts while the observer decides (the page's question is open).
  void AskWhetherToStop() {
    if (!observer_.StopRequested()) {
      return;
    }
    gate_.Hold(true);
    const bool stop = observer_.ConfirmStop();
    gate_.Hold(false);
    if (stop) {
      result_.stopped = true;
      gate_.Stop();
    }
  }

  const std::vector<std::string>& fileList_;
  ProcessingObserver& observer_;
  ProcessingGate& gate_;
  RecordSource source_;
  ProcessingResult& result_;
  std::int32_t processed_ = 0;
};

// A failure on either side (no memory, an observer's) stops the run, so that no worker
// waits for good for a folder or a held gate while the pool joins them.
struct StopOnFailure {
  ProcessingGate& gate;
  const int failures = std::uncaught_exceptions();
  ~StopOnFailure() {
    if (std::uncaught_exceptions() > failures) {
      gate.Stop();
    }
  }
};

struct StretchProgress {
  std::atomic<std::size_t> done{0};  // its first files whose results are ready
};

}  // namespace

ProcessingResult ProcessFiles(FileSystem& files, const std::vector<std::string>& fileList,
                              const setup::ListedPlaces& places, const scan::LinkTable& table,
                              const DeletionOptions& options, ProcessingObserver& observer,
                              PathStyle style, RecordSource source, unsigned jobs,
                              shared::work::CallerRole caller) {
  ProcessingResult result;
  result.outcomes.assign(fileList.size(), FileOutcome::NotReached);

  shared::work::OrderedRunLimits limits;
  limits.workers = shared::work::WorkerCount(jobs);
  limits.caller = caller;
  Schedule schedule = ScheduleFiles(fileList, limits.workers);
  if (schedule.stretches.size() < limits.workers) {
    // No more workers than stretches; a single one works file by file, as one job does
    // (inline, unless the calling thread only waits).
    limits.workers = static_cast<unsigned>(schedule.stretches.size());
    if (limits.workers <= 1) {
      schedule = ScheduleFiles(fileList, 1);
    }
  }
  const std::vector<Stretch>& stretches = schedule.stretches;

  const setup::PlaceCheck placeCheck(files, places);
  FileRewriter rewriter(files, placeCheck, table, options, style);
  ProcessingGate gate(schedule.workersPerFolder);
  gate.SetReportLead(observer.ReportLead());
  Merge merge(fileList, observer, gate, source, result);
  // Each file's result has its own place, and each stretch tells how many of its files
  // are done, so that the merge reports the files of a long stretch while its worker is
  // still at it.
  std::vector<FileResult> fileResults(fileList.size());
  std::vector<StretchProgress> progress(stretches.size());
  std::size_t reported = 0;  // the files reported so far, from the first on
  const auto reportUpTo = [&](std::size_t end) {
    if (reported >= end) {
      return;
    }
    for (; reported < end; ++reported) {
      merge.Report(reported, fileResults[reported]);
      std::string().swap(fileResults[reported].logLine);
    }
    gate.Reported(reported);
  };
  // A stop never ends the ordered run early: the stretches after it give files not
  // reached, so that every file in flight is still reported in its place.
  shared::work::RunOrdered<char>(
      stretches.size(), limits,
      [&](std::size_t item, char& /*unused*/, unsigned /*worker*/) {
        const Stretch& stretch = stretches[item];
        std::atomic<std::size_t>& done = progress[item].done;
        if (!gate.MayBeginStretch(stretch.first) || !gate.EnterFolder(stretch.folder)) {
          return;
        }
        // A failure (no memory) ends the run: no worker may wait for this folder for good.
        struct FolderTurn {
          ProcessingGate& gate;
          std::size_t folder;
          ~FolderTurn() {
            StopOnFailure stopOnFailure{gate};
            gate.LeaveFolder(folder);
          }
        } turn{gate, stretch.folder};
        for (std::size_t k = 0; k < stretch.count && gate.MayStart(); ++k) {
          const std::size_t index = stretch.first + k;
          const std::string& path = fileList[index];
          if (!IsHandledFile(path, style)) {
            fileResults[index].outcome = FileOutcome::OtherType;
          } else {
            rewriter.Rewrite(static_cast<std::int32_t>(index), path, fileResults[index]);
            if (fileResults[index].outcome == FileOutcome::WriteFailed) {
              gate.Stop();  // fatal: the files in flight end, no other starts
            }
          }
          done.store(k + 1, std::memory_order_release);
        }
      },
      [&](std::size_t item, char& /*unused*/) {
        StopOnFailure stopOnFailure{gate};
        reportUpTo(stretches[item].first + stretches[item].count);
        return true;
      },
      [&](std::size_t item) {
        StopOnFailure stopOnFailure{gate};
        reportUpTo(stretches[item].first + progress[item].done.load(std::memory_order_acquire));
        merge.Wait();
        return true;
      });
  merge.Finish();
  return result;
}

}  // namespace hrefwise::rewrite
