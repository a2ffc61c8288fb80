// The scan on several workers: the table and the log of one worker, and a stop at a file
// boundary whatever the count, which leaves an exact start of the full table and log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hrefwise/scan/scan_driver.h"
#include "hrefwise/scan/scan_test_support.h"
#include "shared/fs/temp_tree.h"

namespace hrefwise::scan {
namespace {

using testing::Scene;

struct Outcome {
  ScanOutcome outcome;
  testing::KeptRecords records{LinkTable()};
  std::vector<std::string> log;
  std::vector<std::int32_t> progress;  // the files reported done, in order
};

class ScanJobsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 120; ++i) {
      const std::string n = std::to_string(i);
      std::string page =
          i % 4 == 0 ? "<!-- saved from url=(0020)http://site/p" + n + ".htm -->" : "";
      // Pages of very different sizes, so that the workers finish out of order.
      page += std::string(static_cast<std::size_t>((i * 7919) % 5) * 20000, ' ');
      page += "<a href=\"p" + std::to_string(i + 1) + ".htm\"><a href=\"gone" + n +
              ".htm\"><img src=\"http://site/p" + std::to_string((i + 8) % 120) +
              ".htm\"><a href=\"x/pic.gif\">";
      ASSERT_TRUE(tree.Write((i % 2 ? "a/p" : "b/p") + n + ".htm", page));
      paths.push_back(tree.Path((i % 2 ? "a/p" : "b/p") + n + ".htm"));
    }
    ASSERT_TRUE(tree.Write("a/pic.gif", "GIF89a"));
    paths.push_back(tree.Path("a/pic.gif"));
  }

  Outcome Scan(unsigned jobs, int escapeAtPoll = -1) {
    Scene scene(paths);
    scene.context.jobs = jobs;
    scene.observer.escapeAtPoll = escapeAtPoll;
    Outcome out;
    out.outcome = RunScan(scene.context);
    out.records.table = std::move(scene.table);
    out.log = scene.observer.log;
    for (const auto& [index, count] : scene.observer.fileProgress) {
      out.progress.push_back(index);
    }
    return out;
  }

  shared::fs::TempTree tree;
  std::vector<std::string> paths;
};

void ExpectSameRecords(const testing::KeptRecords& a, const testing::KeptRecords& b,
                       std::size_t count) {
  ASSERT_LE(count, a.size());
  ASSERT_LE(count, b.size());
  for (std::size_t i = 0; i < count; ++i) {
    ASSERT_EQ(a[i].newText(), b[i].newText()) << i;
    ASSERT_EQ(a[i].foundText(), b[i].foundText()) << i;
    ASSERT_EQ(a[i].fileIndex, b[i].fileIndex) << i;
    ASSERT_EQ(a[i].tagPos, b[i].tagPos) << i;
    ASSERT_EQ(a[i].valuePos, b[i].valuePos) << i;
    ASSERT_EQ(a[i].valueLength, b[i].valueLength) << i;
    ASSERT_EQ(a[i].quoteWidth, b[i].quoteWidth) << i;
    ASSERT_EQ(a[i].kind, b[i].kind) << i;
  }
}

TEST_F(ScanJobsTest, EveryJobCountGivesTheTableAndLogOfOne) {
  const Outcome one = Scan(1);
  ASSERT_EQ(one.outcome, ScanOutcome::Done);
  ASSERT_GT(one.records.size(), 300u);
  for (unsigned jobs : {2u, 4u, 16u, 0u}) {
    SCOPED_TRACE(jobs);
    const Outcome many = Scan(jobs);
    EXPECT_EQ(many.outcome, ScanOutcome::Done);
    ASSERT_EQ(many.records.size(), one.records.size());
    ExpectSameRecords(many.records, one.records, one.records.size());
    EXPECT_EQ(many.log, one.log);
    EXPECT_EQ(many.progress, one.progress);
  }
}

// Esc stops the scan at the file it had come to: the records and lines of the files
// before it stay, that file gives none.
TEST_F(ScanJobsTest, AStoppedScanKeepsAnExactStartOfTheFullOne) {
  const Outcome full = Scan(1);
  for (unsigned jobs : {1u, 4u}) {
    for (int poll : {3, 40, 150, 200, 240}) {
      SCOPED_TRACE(std::to_string(jobs) + " jobs, Esc at poll " + std::to_string(poll));
      const Outcome stopped = Scan(jobs, poll);
      ASSERT_EQ(stopped.outcome, ScanOutcome::Stopped);
      ASSERT_LE(stopped.log.size(), full.log.size());
      EXPECT_TRUE(std::equal(stopped.log.begin(), stopped.log.end(), full.log.begin()));
      ASSERT_LT(stopped.records.size(), full.records.size());
      ExpectSameRecords(stopped.records, full.records, stopped.records.size());
      // Whole files only: the next record of the full table is of a file not reached.
      if (!stopped.records.empty()) {
        EXPECT_NE(full.records[stopped.records.size()].fileIndex, stopped.records.back().fileIndex);
      }
    }
  }
}

}  // namespace
}  // namespace hrefwise::scan
