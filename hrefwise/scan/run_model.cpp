/*
 * The hold is checked only when a reference is handed out, so don't keep one across the start of a
 * job.
 */
#include "hrefwise/scan/run_model.h"

#include <stdexcept>

namespace hrefwise::scan {
namespace {

void RefuseWhileHeld(const RunModel& run) {
  if (run.InUse()) {
    throw std::logic_error("the run's file list and link table are in use by a job");
  }
}

}  // namespace

setup::FileList& RunModel::EditFiles() {
  RefuseWhileHeld(*this);
  return files_;
}

LinkTable& RunModel::EditTable() {
  RefuseWhileHeld(*this);
  return table_;
}

}  // namespace hrefwise::scan
