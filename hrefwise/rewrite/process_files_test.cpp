#include "hrefwise/rewrite/process_files.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "hrefwise/rewrite/processing_status.h"
#include "hrefwise/rewrite/rewrite_fixtures.h"
#include "shared/fs/fault_injecting_file_system.h"
#include "shared/fs/temp_tree.h"

namespace hrefwise::rewrite {
namespace {

using shared::fs::FaultInjectingFileSystem;
using shared::fs::Operation;
using shared::fs::RealFileSystem;
using shared::fs::TempTree;
using shared::text::PathStyle;
using testing::Width;

constexpr std::string_view kPage = "<a href=\"x.htm\">x</a>";
constexpr std::string_view kFixedPage = "<a href=\"b.htm\">x</a>";

class RecordingObserver final : public ProcessingObserver {
 public:
  void AddLogLine(const std::string& line) override { log.push_back(line); }
  void SetProgress(std::int32_t index, std::int32_t count) override {
    progress.emplace_back(index, count);
  }
  bool AcceptFile(std::int32_t index, const std::string&, std::string_view) override {
    return std::find(refuse.begin(), refuse.end(), index) == refuse.end();
  }
  bool StopRequested() override { return ++asked == stopAfter; }

  std::vector<std::string> log;
  std::vector<std::pair<std::int32_t, std::int32_t>> progress;
  std::vector<std::int32_t> refuse;
  int stopAfter = -1;
  int asked = 0;
};

// The names in the tree's root folder, sorted.
std::vector<std::string> Names(const TempTree& tree) {
  std::vector<std::string> names;
  const auto entries = RealFileSystem().ListFolder(tree.Root());
  if (!entries) {
    return {"(unlistable)"};
  }
  for (const auto& entry : *entries) {
    names.push_back(entry.name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// One processing job over a fresh folder.
struct Job {
  // Lists `name` with kPage and a record that replaces x.htm by b.htm.
  void AddPage(const std::string& name, Width width = Width::Narrow) {
    ASSERT_TRUE(tree.Write(name, testing::Encode(kPage, width)));
    testing::AddAt(table, kPage, width, static_cast<std::int32_t>(list.size()),
                   {"<a", "\"x.htm\"", 1}, "b.htm");
    list.push_back(tree.Path(name));
  }

  ProcessingResult Process(shared::fs::FileSystem& files = RealFileSystem()) {
    return ProcessFiles(files, list, table, options, observer, PathStyle::Posix);
  }

  TempTree tree;
  scan::LinkTable table;
  std::vector<std::string> list;
  DeletionOptions options;
  RecordingObserver observer;
};

class ProcessFilesTest : public ::testing::Test, public Job {};

TEST_F(ProcessFilesTest, BackupReplacesAnOldOneAndTheFileGetsTheNewText) {
  AddPage("index.htm");
  ASSERT_TRUE(tree.Write("index.htm.bak", "an old backup"));
  const ProcessingResult result = Process();
  EXPECT_EQ(result.processed, 1);
  EXPECT_FALSE(result.fatal || result.stopped);
  EXPECT_EQ(result.outcomes, std::vector<FileOutcome>{FileOutcome::Rewritten});
  EXPECT_EQ(tree.Read("index.htm"), kFixedPage);
  EXPECT_EQ(tree.Read("index.htm.bak"), kPage);
  EXPECT_EQ(Names(tree), (std::vector<std::string>{"index.htm", "index.htm.bak"}));
  EXPECT_EQ(observer.log, std::vector<std::string>{"Processing \"" + tree.Path("index.htm") +
                                                   "\" (21 bytes) ASCII"});
}

TEST_F(ProcessFilesTest, WithoutBackupsOnlyTheFileRemains) {
  AddPage("index.htm");
  options.makeBackups = false;
  EXPECT_EQ(Process().processed, 1);
  EXPECT_EQ(tree.Read("index.htm"), kFixedPage);
  EXPECT_EQ(Names(tree), std::vector<std::string>{"index.htm"});
}

TEST_F(ProcessFilesTest, PassesOverWhatItDoesNotHandleAndCountsOnlyRewrittenRecords) {
  ASSERT_TRUE(tree.Write("pic.gif", "GIF89a"));
  ASSERT_TRUE(tree.Write("empty.htm", ""));
  ASSERT_TRUE(tree.Write("plain.JS", "var a = 1;\n"));
  ASSERT_TRUE(tree.MakeFolder("folder.css"));
  list = {tree.Path("pic.gif"), tree.Path("empty.htm"), tree.Path("gone.htm"),
          tree.Path("plain.JS"), tree.Path("folder.css")};
  scan::AddLinkRecord(table, "", "x", 2, 0, 0, 1, 0);  // a record of the missing file
  AddPage("PAGE.HTM");
  const ProcessingResult result = Process();
  EXPECT_EQ(result.processed, 1);
  EXPECT_EQ(result.outcomes,
            (std::vector<FileOutcome>{FileOutcome::OtherType, FileOutcome::Empty,
                                      FileOutcome::Unreadable, FileOutcome::Rewritten,
                                      FileOutcome::Unreadable, FileOutcome::Rewritten}));
  // A file without records is written anew all the same, and backed up.
  EXPECT_EQ(tree.Read("plain.JS"), "var a = 1;\n");
  EXPECT_EQ(tree.Read("plain.JS.bak"), "var a = 1;\n");
  EXPECT_EQ(tree.Read("PAGE.HTM"), kFixedPage);
  EXPECT_FALSE(tree.Exists("pic.gif.bak") || tree.Exists("empty.htm.bak"));
  EXPECT_EQ(observer.log.size(), 2u);
  std::vector<std::pair<std::int32_t, std::int32_t>> progress;
  for (std::int32_t i = 0; i < 6; ++i) {
    progress.emplace_back(i, 6);
  }
  EXPECT_EQ(observer.progress, progress);
}

TEST_F(ProcessFilesTest, Utf16FilesKeepTheirByteOrder) {
  AddPage("le.htm", Width::WideLittleEndian);
  AddPage("be.htm", Width::WideBigEndian);
  EXPECT_EQ(Process().processed, 2);
  EXPECT_EQ(tree.Read("le.htm"), testing::Encode(kFixedPage, Width::WideLittleEndian));
  EXPECT_EQ(tree.Read("be.htm"), testing::Encode(kFixedPage, Width::WideBigEndian));
  EXPECT_EQ(tree.Read("be.htm.bak"), testing::Encode(kPage, Width::WideBigEndian));
  EXPECT_EQ(observer.log[1], "Processing \"" + tree.Path("be.htm") + "\" (44 bytes) Unicode)");
}

TEST_F(ProcessFilesTest, KeepsThePermissionBits) {
  AddPage("index.htm");
  ASSERT_TRUE(tree.Write("index.htm", std::string(kPage), 0640));
  Process();
  EXPECT_EQ(RealFileSystem().Examine(tree.Path("index.htm"))->mode, 0640u);
}

TEST_F(ProcessFilesTest, TemporaryNamesInUseAreLeftAlone) {
  AddPage("index.htm");
  ASSERT_TRUE(tree.Write(".hrefwise-0.tmp", "someone else's"));
  options.makeBackups = false;
  EXPECT_EQ(Process().outcomes[0], FileOutcome::Rewritten);
  EXPECT_EQ(tree.Read("index.htm"), kFixedPage);
  EXPECT_EQ(tree.Read(".hrefwise-0.tmp"), "someone else's");
  EXPECT_EQ(Names(tree), (std::vector<std::string>{".hrefwise-0.tmp", "index.htm"}));
}

TEST_F(ProcessFilesTest, StopAfterAFileLeavesTheRestUntouched) {
  AddPage("a.htm");
  AddPage("b.htm");
  observer.stopAfter = 1;
  const ProcessingResult result = Process();
  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(result.processed, -1);
  EXPECT_EQ(tree.Read("a.htm"), kFixedPage);
  EXPECT_EQ(tree.Read("b.htm"), kPage);
  EXPECT_EQ(result.outcomes[1], FileOutcome::NotReached);
}

TEST_F(ProcessFilesTest, StopAfterTheLastFileStillCountsAsStopped) {
  AddPage("a.htm");
  observer.stopAfter = 1;
  const ProcessingResult result = Process();
  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(tree.Read("a.htm"), kFixedPage);
}

TEST_F(ProcessFilesTest, RefusedFileIsNotTouched) {
  AddPage("a.htm");
  AddPage("b.htm");
  observer.refuse = {0};
  const ProcessingResult result = Process();
  EXPECT_EQ(result.outcomes[0], FileOutcome::Refused);
  EXPECT_EQ(tree.Read("a.htm"), kPage);
  EXPECT_FALSE(tree.Exists("a.htm.bak"));
  EXPECT_EQ(tree.Read("b.htm"), kFixedPage);
  EXPECT_EQ(observer.log.size(), 1u);
}

TEST_F(ProcessFilesTest, BackupNameTakenByAFolderPassesTheFileOver) {
  AddPage("a.htm");
  ASSERT_TRUE(tree.MakeFolder("a.htm.bak"));
  const ProcessingResult result = Process();
  EXPECT_EQ(result.outcomes[0], FileOutcome::NotReplaced);
  EXPECT_FALSE(result.fatal);
  EXPECT_EQ(tree.Read("a.htm"), kPage);
  EXPECT_TRUE(observer.log.empty());
}

TEST_F(ProcessFilesTest, AFailedWriteIsFatalAndLosesNothing) {
  // A write that stops after 0, 1, 10 or 20 bytes (a full disk), or whose file cannot be
  // created at all (-1).
  for (bool backups : {true, false}) {
    for (int cut : {-1, 0, 1, 10, 20}) {
      Job job;  // a clean folder for every round
      job.options.makeBackups = backups;
      job.AddPage("a.htm");
      job.AddPage("b.htm");
      ASSERT_TRUE(job.tree.Write("a.htm.bak", "older"));
      FaultInjectingFileSystem files(RealFileSystem());
      if (cut < 0) {
        files.FailCall(Operation::WriteNewFile, 1);
      } else {
        files.FailWritesAfter(static_cast<std::uint64_t>(cut));
      }
      const ProcessingResult result = job.Process(files);
      SCOPED_TRACE(::testing::Message() << "backups " << backups << " cut " << cut);
      EXPECT_TRUE(result.fatal);
      EXPECT_EQ(result.outcomes,
                (std::vector<FileOutcome>{FileOutcome::NotReplaced, FileOutcome::NotReached}));
      EXPECT_EQ(job.tree.Read("a.htm"), kPage);
      EXPECT_EQ(job.tree.Read("a.htm.bak"), "older");
      EXPECT_EQ(job.tree.Read("b.htm"), kPage);
      // The log line came before the failure; no temporary file is left behind.
      EXPECT_EQ(job.observer.log.size(), 1u);
      EXPECT_EQ(Names(job.tree), (std::vector<std::string>{"a.htm", "a.htm.bak", "b.htm"}));
    }
  }
}

TEST_F(ProcessFilesTest, AWriteCutShortIsFatalAndLosesNothing) {
  AddPage("a.htm");
  FaultInjectingFileSystem files(RealFileSystem());
  files.FailWritesAfter(7);
  const ProcessingResult result = Process(files);
  EXPECT_TRUE(result.fatal);
  EXPECT_EQ(tree.Read("a.htm"), kPage);
  EXPECT_EQ(Names(tree), std::vector<std::string>{"a.htm"});
}

TEST_F(ProcessFilesTest, AFailedRenameLeavesTheOriginalInPlaceWithoutALogLine) {
  // With backups, first rename: the original to its backup; second: the new text to the
  // name. Without backups the only rename puts the new text over the file. A file that
  // is passed over this way gets no log line; the next file is handled as usual.
  struct Case {
    bool backups;
    int failing;
  };
  for (const Case& c : {Case{true, 1}, Case{true, 2}, Case{false, 1}}) {
    SCOPED_TRACE(::testing::Message() << "backups " << c.backups << " rename " << c.failing);
    Job job;
    job.options.makeBackups = c.backups;
    job.AddPage("a.htm");
    job.AddPage("b.htm");
    FaultInjectingFileSystem files(RealFileSystem());
    files.FailCall(Operation::Rename, c.failing);
    const ProcessingResult result = job.Process(files);
    EXPECT_FALSE(result.fatal);
    EXPECT_EQ(result.outcomes,
              (std::vector<FileOutcome>{FileOutcome::NotReplaced, FileOutcome::Rewritten}));
    EXPECT_EQ(result.processed, 1);
    EXPECT_EQ(job.tree.Read("a.htm"), kPage);
    EXPECT_FALSE(job.tree.Exists("a.htm.bak"));
    EXPECT_EQ(job.tree.Read("b.htm"), kFixedPage);
    EXPECT_EQ(job.observer.log, std::vector<std::string>{"Processing \"" + job.tree.Path("b.htm") +
                                                         "\" (21 bytes) ASCII"});
  }
}

TEST(ProcessingStatusTest, Texts) {
  EXPECT_EQ(ProcessingStatusText(0), "Press ESC to stop");
  EXPECT_EQ(ProcessingStatusText(2), "Stopped");
  EXPECT_EQ(ProcessingStatusText(1, 12, 15), "Done (12 of 15 URL(s) processed successfully)");
  EXPECT_EQ(ProcessingStatusText(1, 0, 7), "Done (0 of 7 URL(s) processed successfully)");
  EXPECT_EQ(ProcessingStatusText(3), std::nullopt);
  EXPECT_EQ(ProcessingLogLine("C:\\web\\index.htm", 5120, false),
            "Processing \"C:\\web\\index.htm\" (5120 bytes) ASCII");
}

TEST(ProcessFilesEmptyListTest, DoesNothing) {
  scan::LinkTable table;
  scan::AddLinkRecord(table, "", "x", 0, 0, 0, 1, 0);
  RecordingObserver observer;
  const ProcessingResult result =
      ProcessFiles(RealFileSystem(), {}, table, {}, observer, PathStyle::Posix);
  EXPECT_EQ(result.processed, 0);
  EXPECT_TRUE(observer.progress.empty());
  EXPECT_EQ(observer.asked, 0);
}

}  // namespace
}  // namespace hrefwise::rewrite
