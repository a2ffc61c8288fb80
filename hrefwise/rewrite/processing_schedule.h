// How a processing run shares its files among workers, and what holds them back.
//
// The list is cut into stretches of consecutive files of one folder, which a worker
// takes whole, one after another. Renames and new names in one folder wait for each
// other in the kernel (a lock per folder), so by default only one worker at a time works
// in a folder; a folder that would keep the other workers waiting is shared (its
// stretches are then cut shorter). With one worker every file is a stretch of its own, so that the
// run goes file by file, reports and stop polls included, as it does without workers.
//
// The gate is shared by the workers and the calling thread: the calling thread holds new
// files back (while a question is open) or stops the run, and tells how many files it has
// reported; a worker waits before a stretch until it begins within the lead of the
// reported files (when there is a lead), asks before each file whether it may start it,
// and waits at a folder that has its number of workers. A worker never waits for the lead
// inside a folder: the stretch that the reports wait for always begins within the lead, so
// its worker has nothing to wait for but its folder, which workers leave at a stretch's end.
//
// Measured (generated site of 5,000 pages in 50 folders, 8 workers): one worker per
// folder fixes it in 0.23 s, eight sharing each folder in 0.35 s; on Python's HTML
// documentation, whose library folder holds 317 of 548 pages, sharing that one folder
// pays (0.23 s against 0.18 s).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace hrefwise::rewrite {

struct Stretch {
  std::size_t first = 0;  // index of its first file in the list
  std::size_t count = 0;
  std::size_t folder = 0;  // a number per distinct folder of the list
};

// How the files of a list are shared: the stretches, and for each distinct folder the
// number of workers that may work in it at once.
struct Schedule {
  std::vector<Stretch> stretches;
  std::vector<unsigned> workersPerFolder;
};

// The schedule of `fileList` for `workers` workers. A folder gets one worker at a time,
// except one that holds so large a part of the list that it would keep the others
// waiting: it is shared by all of them, in short stretches.
Schedule ScheduleFiles(const std::vector<std::string>& fileList, unsigned workers);

class ProcessingGate {
 public:
  explicit ProcessingGate(const std::vector<unsigned>& workersPerFolder)
      : working_(workersPerFolder.size(), 0), perFolder_(workersPerFolder) {}

  // Waits until a stretch beginning at file `first` lies within the lead of the files
  // reported; false when the run stops first.
  bool MayBeginStretch(std::size_t first);
  // The number of files reported so far, from the first on; `lead` 0 means no limit.
  void SetReportLead(std::size_t lead) { lead_ = lead; }
  void Reported(std::size_t files);
  // Waits until the folder has room for one more worker; false when the run stops first.
  bool EnterFolder(std::size_t folder);
  void LeaveFolder(std::size_t folder);
  // Before each file: waits while new files are held back; false once the run stops.
  bool MayStart();

  void Hold(bool held);
  void Stop();
  bool Stopping() const { return stopping_.load(std::memory_order_acquire); }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<unsigned> working_;  // workers in each folder, under mutex_
  const std::vector<unsigned>& perFolder_;
  std::size_t lead_ = 0;      // set before the workers start
  std::size_t reported_ = 0;  // under mutex_
  std::atomic<bool> held_{false};
  std::atomic<bool> stopping_{false};
};

}  // namespace hrefwise::rewrite
