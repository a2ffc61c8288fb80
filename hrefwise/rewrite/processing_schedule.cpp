/*
 * Cuts the file list into per-folder stretches and makes workers wait at four points: the report
 * lead, the folder, a hold and a stop. ScheduleFiles first groups neighbouring files of one
 * folder, then splits the long runs of oversized folders. Every wait in the gate shares one mutex
 * and one condition variable, and also ends on Stop, so callers must check the result.
 */
#include "hrefwise/rewrite/processing_schedule.h"

#include <algorithm>
#include <unordered_map>

#include "shared/fs/temporary_files.h"

namespace hrefwise::rewrite {
namespace {

// Where several workers share a folder, a stretch is this long at most, so that they
// share it evenly.
constexpr std::size_t kSharedFolderStretch = 16;

}  // namespace

Schedule ScheduleFiles(const std::vector<std::string>& fileList, unsigned workers) {
  Schedule schedule;
  std::vector<Stretch>& stretches = schedule.stretches;
  // Runs of consecutive files of one folder first.
  std::unordered_map<std::string, std::size_t> folders;
  std::vector<std::size_t> folderFiles;
  std::string last;
  for (std::size_t i = 0; i < fileList.size(); ++i) {
    std::string folder = shared::fs::FolderOf(fileList[i]);
    // Folders are numbered 0, 1, 2 in order of first appearance; one that reappears later in the
    // list keeps its number but gets a new stretch.
    const auto [at, added] = folders.try_emplace(folder, folders.size());
    if (added) {
      folderFiles.push_back(0);
    }
    ++folderFiles[at->second];
    if (!stretches.empty() && folder == last && workers > 1) {
      ++stretches.back().count;
    } else {
      stretches.push_back(Stretch{i, 1, at->second});
      last = std::move(folder);
    }
  }
  schedule.workersPerFolder.assign(folders.size(), 1);
  if (workers <= 1) {
    return schedule;
  }
  // A folder with more than a worker's share of the list is shared by all.
  const std::size_t share = fileList.size() / workers;
  std::vector<Stretch> cut;
  cut.reserve(stretches.size());
  for (const Stretch& run : stretches) {
    // With 100 files and 4 workers the share is 25: a folder with one run of 40 files becomes
    // stretches of 16, 16 and 8.
    if (folderFiles[run.folder] <= share || run.count <= kSharedFolderStretch) {
      cut.push_back(run);
      continue;
    }
    schedule.workersPerFolder[run.folder] = workers;
    for (std::size_t k = 0; k < run.count; k += kSharedFolderStretch) {
      cut.push_back(
          Stretch{run.first + k, std::min(kSharedFolderStretch, run.count - k), run.folder});
    }
  }
  stretches = std::move(cut);
  return schedule;
}

bool ProcessingGate::MayBeginStretch(std::size_t first) {
  if (lead_ == 0) {
    return !Stopping();
  }
  std::unique_lock<std::mutex> lock(mutex_);
  // With a lead of 256 and nothing reported, a stretch at file 255 begins and one at 256 waits.
  changed_.wait(lock, [&] { return Stopping() || first < reported_ + lead_; });
  return !Stopping();
}

void ProcessingGate::Reported(std::size_t files) {
  if (lead_ == 0) {
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    reported_ = files;
  }
  changed_.notify_all();
}

// Only a true result counts the worker in, so only then may LeaveFolder follow.
bool ProcessingGate::EnterFolder(std::size_t folder) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return Stopping() || working_[folder] < perFolder_[folder]; });
  if (Stopping()) {
    return false;
  }
  ++working_[folder];
  return true;
}

void ProcessingGate::LeaveFolder(std::size_t folder) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    --working_[folder];
  }
  // Waiters want different things, so waking just one could pick a worker that still cannot go on.
  changed_.notify_all();
}

bool ProcessingGate::MayStart() {
  // The lock is taken only during a hold, which keeps the usual per-file check cheap.
  if (held_.load(std::memory_order_acquire)) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return Stopping() || !held_.load(std::memory_order_acquire); });
  }
  return !Stopping();
}

void ProcessingGate::Hold(bool held) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    held_.store(held, std::memory_order_release);
  }
  changed_.notify_all();
}

void ProcessingGate::Stop() {
  {
    // Atomic or not, the flag changes under the mutex; otherwise a worker between its check and
    // its sleep would miss the wake-up.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_.store(true, std::memory_order_release);
  }
  changed_.notify_all();
}

}  // namespace hrefwise::rewrite
