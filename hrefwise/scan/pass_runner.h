// How both passes of the scan go through the file list: each file worked on by a worker
// (or inline with one job) into a result of its own, and the results handed on in file
// order on the calling thread. The pass stops at a file boundary: when Esc is reported,
// the file the pass waits for and every later one give nothing.
//
// While the calling thread waits for a file it polls Esc and shows the step that the
// file's worker has come to, every 25 ms, so that a window stays answering behind one
// huge page.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "hrefwise/scan/scan_options.h"
#include "shared/work/ordered_work.h"

namespace hrefwise::scan {

// The step each file in flight has come to (step and steps packed), read by the calling
// thread while it waits for that file, and whether the pass is stopping, read by the
// workers' Esc polls.
class PassBoard {
 public:
  explicit PassBoard(std::size_t slots)
      : steps_(std::make_unique<std::atomic<std::uint64_t>[]>(slots)), slots_(slots) {}

  void SetStep(std::size_t item, std::int32_t step, std::int32_t steps) {
    steps_[item % slots_].store(
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(steps)) << 32) |
            static_cast<std::uint32_t>(step),
        std::memory_order_relaxed);
  }
  // False when the file's worker has reported no step yet.
  bool Step(std::size_t item, std::int32_t& step, std::int32_t& steps) const {
    const std::uint64_t packed = steps_[item % slots_].load(std::memory_order_relaxed);
    steps = static_cast<std::int32_t>(packed >> 32);
    step = static_cast<std::int32_t>(packed & 0xffffffffu);
    return steps > 0;
  }
  void ClearStep(std::size_t item) { steps_[item % slots_].store(0, std::memory_order_relaxed); }

  void Stop() { stopping_.store(true, std::memory_order_relaxed); }
  bool Stopping() const { return stopping_.load(std::memory_order_relaxed); }

 private:
  std::unique_ptr<std::atomic<std::uint64_t>[]> steps_;
  std::size_t slots_;
  std::atomic<bool> stopping_{false};
};

// The workers and how far ahead they run for a scan of `context`.
inline shared::work::OrderedRunLimits PassLimits(const ScanContext& context) {
  shared::work::OrderedRunLimits limits;
  limits.workers = shared::work::WorkerCount(context.jobs);
  limits.ahead = std::size_t{4} * limits.workers;
  limits.caller = context.caller;
  return limits;
}

// Runs `produce(fileIndex, result, worker, board, inlineRun)` for every file of the list
// and `merge(fileIndex, result)` in file order; `inlineRun` tells produce that it runs on
// the calling thread (one job), where it may report to the observer itself. Returns
// false when the pass was stopped (Esc, or merge answered false).
template <typename Result, typename Produce, typename Merge>
bool RunPass(const ScanContext& context, Produce&& produce, Merge&& merge) {
  const shared::work::OrderedRunLimits limits = PassLimits(context);
  PassBoard board(limits.ahead > 0 ? limits.ahead : 1);
  const auto count = context.files.Count();
  const bool inlineRun = shared::work::RunsInline(limits, count);
  const shared::work::OrderedRunResult outcome = shared::work::RunOrdered<Result>(
      count, limits,
      [&](std::size_t item, Result& result, unsigned worker) {
        board.ClearStep(item);
        produce(static_cast<std::int32_t>(item), result, worker, board, inlineRun);
      },
      [&](std::size_t item, Result& result) {
        if (context.observer.PollEscape()) {
          board.Stop();
          return false;
        }
        if (!merge(static_cast<std::int32_t>(item), result)) {
          board.Stop();
          return false;
        }
        context.observer.SetFileProgress(static_cast<std::int32_t>(item),
                                         static_cast<std::int32_t>(count));
        return true;
      },
      [&](std::size_t item) {
        std::int32_t step = 0;
        std::int32_t steps = 0;
        if (board.Step(item, step, steps)) {
          context.observer.SetStepProgress(step, steps);
        }
        if (context.observer.PollEscape()) {
          board.Stop();
          return false;
        }
        return true;
      });
  return !outcome.stopped;
}

}  // namespace hrefwise::scan
