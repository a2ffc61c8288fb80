// The scan on several workers: the table and the log of one worker, and a stop at a file
// boundary whatever the count, which leaves an exact start of the full table and log, on
// a tree of pages of very different sizes, saved pages, UTF-16 pages, a script, a style
// sheet and namesakes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "hrefwise/scan/scan_driver.h"
#include "hrefwise/scan/scan_test_support.h"
#include "shared/fs/forwarding_file_system.h"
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
      if (i == 60) {
        WriteOtherKinds();
      }
    }
    ASSERT_TRUE(tree.Write("a/pic.gif", "GIF89a"));
    paths.push_back(tree.Path("a/pic.gif"));
    ASSERT_TRUE(tree.Write("c/pic.gif", "GIF89a"));  // a namesake in another folder
    paths.push_back(tree.Path("c/pic.gif"));
  }

  // Between the pages: UTF-16 pages of both byte orders, a script and a style sheet.
  void WriteOtherKinds() {
    const std::string wide =
        "<a href=\"p1.htm\"><img src=\"pic.gif\"><a href=\"http://site/p8.htm\">"
        "<a href=\"gone.htm\"><div style=\"background: url(x/pic.gif)\">";
    const struct {
      const char* name;
      std::string bytes;
    } files[] = {
        {"a/wide-le.htm", testing::EncodeText(wide, testing::Encoding::Utf16Le)},
        {"b/wide-be.htm", testing::EncodeText(wide, testing::Encoding::Utf16Be)},
        {"b/app.js", "var a = \"http://site/p12.htm\"; var b = \"x/pic.gif\";\n"},
        {"a/site.css", "@import \"gone.css\";\n.x { background: url(x/pic.gif) }\n"},
    };
    for (const auto& file : files) {
      ASSERT_TRUE(tree.Write(file.name, file.bytes));
      paths.push_back(tree.Path(file.name));
    }
  }

  Outcome Scan(unsigned jobs, int escapeAtPoll = -1) {
    Scene scene(paths);
    scene.options.modernLinks = modernLinks;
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
  bool modernLinks = false;  // the search for the modern kinds too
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
  for (const bool modern : {false, true}) {
    modernLinks = modern;
    const Outcome one = Scan(1);
    ASSERT_EQ(one.outcome, ScanOutcome::Done);
    ASSERT_GT(one.records.size(), 300u);
    for (unsigned jobs : {2u, 4u, 16u, 0u}) {
      SCOPED_TRACE(std::to_string(jobs) + " jobs" + (modern ? ", modern links" : ""));
      const Outcome many = Scan(jobs);
      EXPECT_EQ(many.outcome, ScanOutcome::Done);
      ASSERT_EQ(many.records.size(), one.records.size());
      ExpectSameRecords(many.records, one.records, one.records.size());
      EXPECT_EQ(many.log, one.log);
      EXPECT_EQ(many.progress, one.progress);
    }
  }
}

// Esc stops the scan at the file it had come to: the records and lines of the files
// before it stay, that file gives none.
TEST_F(ScanJobsTest, AStoppedScanKeepsAnExactStartOfTheFullOne) {
  modernLinks = true;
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

// The machine's file system, whose reads of a file end only once the scan's calling
// thread has polled Esc twice since the read began: a scan that reads on the calling
// thread would never get there, and gives up after a while with a failed read.
class ReadsWaitingForPolls final : public shared::fs::ForwardingFileSystem {
 public:
  explicit ReadsWaitingForPolls(const std::atomic<int>& polls)
      : ForwardingFileSystem(shared::fs::RealFileSystem()), polls_(polls) {}

  shared::fs::ReadStatus ReadFile(const std::string& path, std::string& bytes,
                                  std::uint64_t maxSize) override {
    const int start = polls_.load();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (polls_.load() < start + 2) {
      if (std::chrono::steady_clock::now() > giveUp) {
        bytes.clear();
        timedOut = true;
        return shared::fs::ReadStatus::Failed;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return ForwardingFileSystem::ReadFile(path, bytes, maxSize);
  }

  std::atomic<bool> timedOut{false};

 private:
  const std::atomic<int>& polls_;
};

class CountingPolls final : public testing::RecordingObserver {
 public:
  bool PollEscape() override {
    ++counted;
    return RecordingObserver::PollEscape();
  }
  std::atomic<int> counted{0};
};

// A calling thread that only waits (a window's) scans no file itself, also with one job
// or one file: while a worker reads a file it keeps polling Esc, and the results are
// those of the inline scan. Esc while the only file is read stops the scan at once with
// none of that file's records.
TEST_F(ScanJobsTest, ACallerThatOnlyWaitsKeepsPollingWhileTheOnlyWorkerReads) {
  struct Case {
    unsigned jobs;
    std::size_t files;
  };
  for (const Case c : {Case{1, 1}, Case{4, 1}, Case{1, 3}}) {
    SCOPED_TRACE(std::to_string(c.jobs) + " jobs, " + std::to_string(c.files) + " files");
    const std::vector<std::string> some(paths.begin(), paths.begin() + c.files);
    Scene reference(some);
    ASSERT_EQ(RunScan(reference.context), ScanOutcome::Done);

    CountingPolls observer;
    ReadsWaitingForPolls fileSystem(observer.counted);
    Scene scene(some, &fileSystem);
    ScanContext context{scene.files, scene.table, scene.options,
                        observer,    fileSystem,  shared::text::PathStyle::Posix};
    context.scratch = &scene.scratch;
    context.jobs = c.jobs;
    context.caller = shared::work::CallerRole::OnlyWaits;
    EXPECT_EQ(RunScan(context), ScanOutcome::Done);
    EXPECT_FALSE(fileSystem.timedOut);
    EXPECT_EQ(observer.log, reference.observer.log);
    ASSERT_EQ(scene.table.recordCount(), reference.table.recordCount());
    const testing::KeptRecords got(std::move(scene.table));
    const testing::KeptRecords expected(std::move(reference.table));
    ExpectSameRecords(got, expected, expected.size());
  }

  CountingPolls observer;
  ReadsWaitingForPolls fileSystem(observer.counted);
  Scene scene({paths[1]}, &fileSystem);
  scene.options.savedFrom = false;
  ScanContext context{scene.files, scene.table, scene.options,
                      observer,    fileSystem,  shared::text::PathStyle::Posix};
  context.scratch = &scene.scratch;
  context.caller = shared::work::CallerRole::OnlyWaits;
  // Poll 1 is RunScan's, which takes earlier presses; the next ones come while the page
  // is read.
  observer.escapeAtPoll = 3;
  EXPECT_EQ(RunScan(context), ScanOutcome::Stopped);
  EXPECT_FALSE(fileSystem.timedOut);
  EXPECT_EQ(observer.log, std::vector<std::string>{std::string(kBrokenLinksHeader)});
  EXPECT_EQ(scene.table.recordCount(), 0);
}

}  // namespace
}  // namespace hrefwise::scan
