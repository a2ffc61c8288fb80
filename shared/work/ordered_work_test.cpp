/*
 * Drives RunOrdered with and without worker threads and checks what reaches the calling thread:
 * results in order, a stop asked for by either callback, calls during a slow item, and exceptions
 * from both sides. Captured state that a worker touches is atomic or under a mutex; what only
 * consume and waiting touch is plain, as both run on the calling thread. Two tests hold an item
 * back until the waiting callback lets it go, so they depend on those calls to finish.
 */
#include "shared/work/ordered_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace shared::work {
namespace {

// Items of very different cost, so that workers finish out of order.
void Busy(std::size_t item, std::string& result) {
  // 7919 is no multiple of 13, so the slow items are 0, 13, 26 and so on. Unsigned overflow in the
  // sum wraps, which keeps each result the same on every run.
  const std::size_t rounds = (item * 7919) % 13 == 0 ? 20000 : 10;
  std::size_t sum = item;
  for (std::size_t r = 0; r < rounds; ++r) {
    sum = sum * 31 + r;
  }
  result = std::to_string(item) + ":" + std::to_string(sum % 7);  // whatever it held before
}

// The expected results come from a plain loop with a fresh string per item, so they can't depend
// on what a used slot still holds.
std::vector<std::string> Inline(std::size_t count) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < count; ++i) {
    std::string result;
    Busy(i, result);
    out.push_back(result);
  }
  return out;
}

TEST(RunOrdered, ConsumesEveryItemInOrderForEveryWorkerCount) {
  const std::size_t count = 2000;
  const std::vector<std::string> expected = Inline(count);
  for (unsigned workers : {1u, 2u, 3u, 8u, 16u}) {
    // 0 takes the default of four slots per worker, 1 leaves a single slot so that threads must
    // take turns, and 5 gives 8 or 16 workers fewer slots than threads. One worker runs inline,
    // where this value has no effect.
    for (std::size_t ahead : {std::size_t{0}, std::size_t{1}, std::size_t{5}}) {
      std::vector<std::string> seen;
      const OrderedRunResult result = RunOrdered<std::string>(
          count, OrderedRunLimits{workers, ahead},
          [](std::size_t i, std::string& r, unsigned) { Busy(i, r); },
          [&](std::size_t i, std::string& r) {
            EXPECT_EQ(i, seen.size());
            seen.push_back(r);
            return true;
          },
          [](std::size_t) { return true; });
      EXPECT_FALSE(result.stopped);
      EXPECT_EQ(result.consumed, count);
      EXPECT_EQ(seen, expected) << workers << " workers, " << ahead << " ahead";
    }
  }
}

TEST(RunOrdered, StopsAfterTheItemThatAsksAndProducesAtMostAFewMore) {
  for (unsigned workers : {1u, 4u}) {
    std::atomic<std::size_t> produced{0};
    std::vector<std::size_t> seen;
    const OrderedRunResult result = RunOrdered<int>(
        1000, OrderedRunLimits{workers, 8},
        [&](std::size_t, int& r, unsigned) {
          ++produced;
          r = 1;
        },
        [&](std::size_t i, int&) {
          if (i == 10) {
            return false;
          }
          seen.push_back(i);
          return true;
        },
        [](std::size_t) { return true; });
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.consumed, 10u);
    EXPECT_EQ(seen.size(), 10u);
    // The count of consumed items stays at 10, so with eight slots only items 0 to 17 can be
    // produced; the inline run ends after 11. Adding the workers leaves some room above both.
    EXPECT_LE(produced.load(), 10u + 8u + workers) << workers;
  }
}

TEST(RunOrdered, TheConsumerIsCalledBackWhileOneItemTakesLongAndMayStop) {
  std::atomic<bool> release{false};
  int slices = 0;
  const OrderedRunResult result = RunOrdered<int>(
      4, OrderedRunLimits{2, 0, std::chrono::milliseconds(1)},
      [&](std::size_t i, int& r, unsigned) {
        if (i == 1) {
          while (!release.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
        }
        r = static_cast<int>(i);
      },
      [](std::size_t, int&) { return true; },
      [&](std::size_t awaited) {
        // The caller may also have to wait for item 0, so only calls for the blocked item are
        // counted.
        if (awaited != 1) {
          return true;
        }
        if (++slices == 3) {
          // The item must be let go before the stop is asked for: RunOrdered joins its workers
          // before it returns, and this one would otherwise loop for good.
          release = true;
          return false;
        }
        return true;
      });
  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(result.consumed, 1u);
  EXPECT_EQ(slices, 3);
}

// Where the inline path would run, a calling thread that only waits does no item
// itself: each item is done on a worker in the inline path's order (item i starts once
// item i - 1 has been consumed), and the caller is called back while an item is done.
TEST(RunOrdered, ACallerThatOnlyWaitsIsCalledBackWhileItsOnlyWorkerDoesAnItem) {
  struct Case {
    unsigned workers;
    std::size_t count;
  };
  // The cases are one worker with one item and with several, many workers with one item, and no
  // workers at all, which is raised to one.
  for (const Case c : {Case{1, 1}, Case{1, 5}, Case{8, 1}, Case{0, 3}}) {
    const std::thread::id caller = std::this_thread::get_id();
    std::mutex mutex;
    std::vector<std::string> events;
    // Called from the worker and from the calling thread, hence the lock.
    const auto note = [&](std::string event) {
      std::lock_guard<std::mutex> lock(mutex);
      events.push_back(std::move(event));
    };
    // Starts at a number that no item has, so that item 0 too has to wait for a real call.
    std::atomic<std::size_t> calledBackFor{c.count};
    OrderedRunLimits limits{c.workers, 0, std::chrono::milliseconds(1)};
    limits.caller = CallerRole::OnlyWaits;
    EXPECT_FALSE(RunsInline(limits, c.count));
    const OrderedRunResult result = RunOrdered<std::size_t>(
        c.count, limits,
        [&](std::size_t i, std::size_t& r, unsigned) {
          EXPECT_NE(std::this_thread::get_id(), caller);
          note("produce " + std::to_string(i));
          // The item ends only once the caller has been called back for it (a run that
          // never calls back gives up after a while and fails below).
          const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
          while (calledBackFor.load() != i && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
          r = i;
        },
        [&](std::size_t i, std::size_t& r) {
          EXPECT_EQ(r, i);
          note("consume " + std::to_string(i));
          return true;
        },
        [&](std::size_t awaited) {
          calledBackFor = awaited;
          return true;
        });
    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(result.consumed, c.count);
    std::vector<std::string> lockstep;
    for (std::size_t i = 0; i < c.count; ++i) {
      lockstep.push_back("produce " + std::to_string(i));
      lockstep.push_back("consume " + std::to_string(i));
    }
    EXPECT_EQ(events, lockstep) << c.workers << " workers, " << c.count << " items";
  }
}

// The exception is kept in the item's slot and thrown again on the calling thread when the
// consumer gets to item 50, after the workers have been joined. Leaving the thread function with
// it would end the program.
TEST(RunOrdered, AFailureOfAWorkerReachesTheCaller) {
  EXPECT_THROW((RunOrdered<int>(
                   100, OrderedRunLimits{3, 0},
                   [](std::size_t i, int&, unsigned) {
                     if (i == 50) {
                       throw std::runtime_error("item 50");
                     }
                   },
                   [](std::size_t, int&) { return true; }, [](std::size_t) { return true; })),
               std::runtime_error);
}

// One worker runs inline and the exception passes straight through. With four it is held until the
// threads are joined, since destroying a joinable std::thread ends the program.
TEST(RunOrdered, AFailureOfTheConsumerEndsTheWorkersFirst) {
  for (unsigned workers : {1u, 4u}) {
    EXPECT_THROW((RunOrdered<int>(
                     100, OrderedRunLimits{workers, 0}, [](std::size_t, int&, unsigned) {},
                     [](std::size_t i, int&) {
                       if (i == 20) {
                         throw std::runtime_error("item 20");
                       }
                       return true;
                     },
                     [](std::size_t) { return true; })),
                 std::runtime_error)
        << workers;
  }
}

TEST(WorkerCount, ZeroMeansTheHardware) {
  EXPECT_EQ(WorkerCount(3), 3u);
  // The hardware count differs between machines, so only the lower bound can be checked.
  EXPECT_GE(WorkerCount(0), 1u);
}

}  // namespace
}  // namespace shared::work
