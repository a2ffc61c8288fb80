// What one run of the system works on: the list of files and the link table that the
// scan fills from them, which the review edits and processing reads. The wizard's frame
// owns one for the whole wizard and hands it to its pages; each command of hrefwise-cli
// makes its own.
//
// While a job works on the run (a scan, a processing run), workers read the list, and
// the scan's workers the table's saved-from index, on other threads. The job holds the
// run (RunInUse) from its start until its workers have ended; meanwhile nothing else may
// change the list or the table: EditFiles and EditTable refuse, so that a page reached
// through the messages that a job pumps cannot change what the workers read. The job's
// own merge appends to the table through its hold, on the calling thread.
#pragma once

#include "hrefwise/scan/link_table.h"
#include "hrefwise/setup/file_list.h"

namespace hrefwise::scan {

class RunModel {
 public:
  RunModel() = default;
  RunModel(const RunModel&) = delete;
  RunModel& operator=(const RunModel&) = delete;

  const setup::FileList& files() const { return files_; }
  const LinkTable& table() const { return table_; }

  // For changes outside a job. Throws std::logic_error while a job holds the run: that
  // is a fault of the program, never of its input.
  setup::FileList& EditFiles();
  LinkTable& EditTable();

  bool InUse() const { return holds_ > 0; }

 private:
  friend class RunInUse;

  setup::FileList files_;
  LinkTable table_;
  int holds_ = 0;  // changed on the calling thread only
};

// A job's hold on a run, for as long as its workers may run. Made and ended on the
// calling thread.
class RunInUse {
 public:
  explicit RunInUse(RunModel& run) : run_(run) { ++run_.holds_; }
  ~RunInUse() { --run_.holds_; }
  RunInUse(const RunInUse&) = delete;
  RunInUse& operator=(const RunInUse&) = delete;

  const setup::FileList& files() const { return run_.files_; }
  // The table as the job's merge changes it (a scan clears it and appends its records).
  LinkTable& table() const { return run_.table_; }

 private:
  RunModel& run_;
};

}  // namespace hrefwise::scan
