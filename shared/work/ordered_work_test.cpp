#include "shared/work/ordered_work.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace shared::work {
namespace {

// Items of very different cost, so that workers finish out of order.
void Busy(std::size_t item, std::string& result) {
  const std::size_t rounds = (item * 7919) % 13 == 0 ? 20000 : 10;
  std::size_t sum = item;
  for (std::size_t r = 0; r < rounds; ++r) {
    sum = sum * 31 + r;
  }
  result = std::to_string(item) + ":" + std::to_string(sum % 7);  // whatever it held before
}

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
        if (awaited != 1) {
          return true;
        }
        if (++slices == 3) {
          release = true;
          return false;
        }
        return true;
      });
  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(result.consumed, 1u);
  EXPECT_EQ(slices, 3);
}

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
  EXPECT_GE(WorkerCount(0), 1u);
}

}  // namespace
}  // namespace shared::work
