#include "hrefwise/scan/run_model.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace hrefwise::scan {
namespace {

TEST(RunModel, RefusesChangesFromOutsideWhileAJobHoldsIt) {
  RunModel run;
  run.EditFiles().Append("/site/a.htm");
  {
    const RunInUse scan(run);
    EXPECT_TRUE(run.InUse());
    EXPECT_THROW(run.EditFiles(), std::logic_error);
    EXPECT_THROW(run.EditTable(), std::logic_error);
    // The job's own merge changes the table through its hold; readers still read.
    AddLinkRecord(scan.table(), "b.htm", "a.htm", 0, 12, 20, 7, 1);
    EXPECT_EQ(run.table().recordCount(), 1);
    EXPECT_EQ(scan.files().Count(), 1u);
    { const RunInUse nested(run); }
    EXPECT_THROW(run.EditFiles(), std::logic_error);  // the outer hold still stands
  }
  EXPECT_FALSE(run.InUse());
  run.EditFiles().Clear();
  ClearLinkTable(run.EditTable());
  EXPECT_EQ(run.files().Count(), 0u);
  EXPECT_EQ(run.table().recordCount(), 0);
}

}  // namespace
}  // namespace hrefwise::scan
