/*
 * Picks a worker count of at least 1, since hardware_concurrency may return 0.
 */
#include "shared/work/ordered_work.h"

namespace shared::work {

unsigned WorkerCount(unsigned jobs) {
  if (jobs > 0) {
    return jobs;
  }
  const unsigned hardware = std::thread::hardware_concurrency();
  return hardware > 0 ? hardware : 1;
}

}  // namespace shared::work
