/*
 * Checks the pacer with two extreme intervals, so that no sleeping is needed.
 */
#include "hrefwise/shell/refresh_pacer.h"

#include <gtest/gtest.h>

namespace hrefwise::shell {
namespace {

TEST(RefreshPacer, LetsTheFirstCallThroughThenOneAnIntervalAndAgainAfterARestart) {
  RefreshPacer slow(std::chrono::hours(1));
  EXPECT_TRUE(slow.Due());
  EXPECT_FALSE(slow.Due());
  EXPECT_FALSE(slow.Due());
  slow.Restart();
  EXPECT_TRUE(slow.Due());
  EXPECT_FALSE(slow.Due());

  // With a zero interval due_ equals the last now, and now < due_ is false even if the clock has
  // not moved.
  RefreshPacer always(std::chrono::nanoseconds(0));
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(always.Due());
  }
}

}  // namespace
}  // namespace hrefwise::shell
