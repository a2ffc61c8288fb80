// Work on many items at once whose results are taken strictly in item order.
//
// RunOrdered has `produce(i, result, worker)` done for every item i on a few worker
// threads (`worker` numbers the thread from 0, for state kept per worker) and
// `consume(i, result)` done on the calling thread for i = 0, 1, 2, ... in order, so that
// whatever consume reports (log lines, table rows) comes out exactly as one thread
// doing produce and consume item after item gives it. Workers run at most `ahead` items
// beyond the one consume waits for; each result lives in one of `ahead` slots that are
// used again, so memory stays bounded whatever the count.
//
// Wake-ups are batched: a worker that has run far enough ahead sleeps on an atomic wait
// until the consumer has taken a batch of results, and the consumer is woken by a
// worker only when it waits for that worker's item. While it waits, the consumer calls
// `waiting(i)` every `waitSlice` (the item it waits for), so that the calling thread can
// answer its window and poll for a stop even while one item takes long.
//
// Each slot's result object is used again from item to item, so that what it holds
// (buffers, tables) keeps its room: produce starts from what the last consume of that
// slot left in it, and clears what it must.
//
// consume and waiting return false to stop: no item after that is consumed, workers
// start no new item, and every worker has ended when RunOrdered returns. With one
// worker or fewer, or a single item, everything runs inline on the calling thread, item
// after item (produce i, then consume i), without waiting, unless the calling thread
// only waits (CallerRole::OnlyWaits): then one worker does the items in that same
// lockstep (item i is started once item i - 1 has been consumed) while the calling
// thread waits for each and calls `waiting` every `waitSlice`.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace shared::work {

// The number of workers for a job count: `jobs` itself, or for 0 the number of
// hardware threads (at least 1).
unsigned WorkerCount(unsigned jobs);

// Whether the calling thread may do items itself when the work would not gain from
// other threads (one worker, one item).
enum class CallerRole {
  MayWork,  // the reference path: produce and consume inline, nothing else to wait for
  // The calling thread does no item itself, so that it is called back every waitSlice
  // even while a single item takes long (a window's thread answering its window).
  OnlyWaits,
};

struct OrderedRunLimits {
  unsigned workers = 1;
  std::size_t ahead = 0;  // items done ahead of the consumer; 0: four per worker
  std::chrono::milliseconds waitSlice{25};
  CallerRole caller = CallerRole::MayWork;
};

struct OrderedRunResult {
  std::size_t consumed = 0;  // the items consumed, from 0 on
  bool stopped = false;      // consume or waiting asked to stop
};

// Whether RunOrdered does `count` items on the calling thread alone.
inline bool RunsInline(const OrderedRunLimits& limits, std::size_t count) {
  return limits.caller == CallerRole::MayWork && (limits.workers <= 1 || count <= 1);
}

namespace detail {

// What the workers and the consumer share. One slot per item in flight.
template <typename Result>
class OrderedRun {
 public:
  OrderedRun(std::size_t count, std::size_t ahead) : count_(count), slots_(ahead) {}

  struct Slot {
    Result result{};
    std::exception_ptr failure;
    // The item whose result the slot holds once done (-1: none yet).
    std::atomic<std::int64_t> doneItem{-1};
  };

  std::size_t count_;
  std::vector<Slot> slots_;
  std::atomic<std::size_t> next_{0};      // the next item a worker takes
  std::atomic<std::size_t> consumed_{0};  // items the consumer has finished with
  std::atomic<bool> stop_{false};
  // The item the consumer sleeps for, or -1; a worker finishing it wakes the consumer.
  std::atomic<std::int64_t> awaited_{-1};
  std::mutex mutex_;
  std::condition_variable ready_;
#ifdef _WIN32
  // Where the atomic wait has no futex (mingw-w64) it can miss a notify and sleep for
  // good, and a sleep-and-look loop instead keeps every waiting worker busy on the clock
  // and the scheduler: a worker that has run far enough ahead waits here, woken with
  // each batch the consumer takes.
  std::mutex consumedMutex_;
  std::condition_variable consumedChanged_;
#endif

  // Wakes the workers that wait for the consumer to take more items.
  void NotifyConsumed() {
#ifdef _WIN32
    // Taken and given back: a worker between its look at the count and its wait is then
    // in the wait when the notify comes.
    { std::lock_guard<std::mutex> lock(consumedMutex_); }
    consumedChanged_.notify_all();
#else
    consumed_.notify_all();
#endif
  }

  // Waits until the consumer has taken more than `seen` items or the run stops.
  void WaitForConsumed(std::size_t seen) {
#ifdef _WIN32
    std::unique_lock<std::mutex> lock(consumedMutex_);
    consumedChanged_.wait(lock, [&] {
      return stop_.load(std::memory_order_acquire) ||
             consumed_.load(std::memory_order_acquire) != seen;
    });
#else
    consumed_.wait(seen, std::memory_order_acquire);
#endif
  }
};

}  // namespace detail

template <typename Result, typename Produce, typename Consume, typename Waiting>
OrderedRunResult RunOrdered(std::size_t count, OrderedRunLimits limits, Produce&& produce,
                            Consume&& consume, Waiting&& waiting) {
  OrderedRunResult outcome;
  if (RunsInline(limits, count)) {
    Result result{};
    for (std::size_t i = 0; i < count; ++i) {
      produce(i, result, 0u);
      if (!consume(i, result)) {
        outcome.stopped = true;
        return outcome;
      }
      ++outcome.consumed;
    }
    return outcome;
  }

  if (count == 0) {
    return outcome;
  }
  if (limits.workers <= 1 || count <= 1) {
    // The calling thread only waits: one worker, in the inline path's lockstep.
    limits.workers = 1;
    limits.ahead = 1;
  }
  limits.workers = static_cast<unsigned>(std::min<std::size_t>(limits.workers, count));
  const std::size_t ahead = limits.ahead > 0 ? limits.ahead : std::size_t{4} * limits.workers;
  // The consumer wakes sleeping workers once per batch, not once per item.
  const std::size_t batch = std::max<std::size_t>(1, ahead / 4);
  auto run = std::make_unique<detail::OrderedRun<Result>>(count, ahead);
  auto& shared = *run;

  const auto work = [&shared, &produce, ahead](unsigned worker) {
    for (;;) {
      if (shared.stop_.load(std::memory_order_acquire)) {
        return;
      }
      const std::size_t item = shared.next_.fetch_add(1, std::memory_order_relaxed);
      if (item >= shared.count_) {
        return;
      }
      // Wait until the slot's last item has been consumed.
      for (std::size_t seen = shared.consumed_.load(std::memory_order_acquire);
           item >= seen + ahead; seen = shared.consumed_.load(std::memory_order_acquire)) {
        if (shared.stop_.load(std::memory_order_acquire)) {
          return;
        }
        shared.WaitForConsumed(seen);
      }
      if (shared.stop_.load(std::memory_order_acquire)) {
        return;
      }
      auto& slot = shared.slots_[item % ahead];
      slot.failure = nullptr;
      try {
        produce(item, slot.result, worker);
      } catch (...) {
        slot.failure = std::current_exception();
      }
      slot.doneItem.store(static_cast<std::int64_t>(item), std::memory_order_seq_cst);
      if (shared.awaited_.load(std::memory_order_seq_cst) == static_cast<std::int64_t>(item)) {
        std::lock_guard<std::mutex> lock(shared.mutex_);
        shared.ready_.notify_one();
      }
    }
  };

  std::vector<std::thread> workers;
  workers.reserve(limits.workers);
  for (unsigned w = 0; w < limits.workers; ++w) {
    workers.emplace_back(work, w);
  }
  const auto finish = [&] {
    shared.stop_.store(true, std::memory_order_release);
    // A wait ends only on a changed value: a count no item reaches frees every sleeper.
    shared.consumed_.store(std::numeric_limits<std::size_t>::max() / 2, std::memory_order_release);
    shared.NotifyConsumed();
    for (std::thread& worker : workers) {
      worker.join();
    }
  };

  std::exception_ptr failure;
  // A failure of consume or waiting, too, ends the run only after every worker has ended.
  try {
    for (std::size_t i = 0; i < count && !outcome.stopped; ++i) {
      auto& slot = shared.slots_[i % ahead];
      const auto item = static_cast<std::int64_t>(i);
      while (slot.doneItem.load(std::memory_order_acquire) != item) {
        {
          std::unique_lock<std::mutex> lock(shared.mutex_);
          shared.awaited_.store(item, std::memory_order_seq_cst);
          if (slot.doneItem.load(std::memory_order_seq_cst) != item) {
            shared.ready_.wait_for(lock, limits.waitSlice);
          }
          shared.awaited_.store(-1, std::memory_order_relaxed);
        }
        if (slot.doneItem.load(std::memory_order_acquire) != item && !waiting(i)) {
          outcome.stopped = true;
          break;
        }
      }
      if (outcome.stopped) {
        break;
      }
      if (slot.failure) {
        failure = slot.failure;
        break;
      }
      if (!consume(i, slot.result)) {
        outcome.stopped = true;
        break;
      }
      ++outcome.consumed;
      shared.consumed_.store(i + 1, std::memory_order_release);
      if ((i + 1) % batch == 0) {
        shared.NotifyConsumed();
      }
    }
  } catch (...) {
    failure = std::current_exception();
  }
  finish();
  if (failure) {
    std::rethrow_exception(failure);
  }
  return outcome;
}

}  // namespace shared::work
