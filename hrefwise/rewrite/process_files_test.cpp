#include "hrefwise/rewrite/process_files.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif
#if defined(__linux__)
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "hrefwise/rewrite/processing_status.h"
#include "hrefwise/rewrite/rewrite_fixtures.h"
#include "shared/fs/case_blind_file_system.h"
#include "shared/fs/fault_injecting_file_system.h"
#include "shared/fs/forwarding_file_system.h"
#include "shared/fs/temp_tree.h"
#include "shared/hash/file_fingerprint.h"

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
  void FilePassedOver(std::int32_t index, const std::string&, std::string_view reason) override {
    passedOver.emplace_back(index, std::string(reason));
  }
  bool StopRequested() override { return ++asked == stopAfter; }
  std::size_t ReportLead() const override { return lead; }

  std::vector<std::string> log;
  std::vector<std::pair<std::int32_t, std::int32_t>> progress;
  std::vector<std::pair<std::int32_t, std::string>> passedOver;
  int stopAfter = -1;
  int asked = 0;
  std::size_t lead = 0;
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
  // Lists `name` with kPage and a record that replaces x.htm by b.htm, as a scan of it
  // would have them.
  void AddPage(const std::string& name, Width width = Width::Narrow) {
    const std::string bytes = testing::Encode(kPage, width);
    ASSERT_TRUE(tree.Write(name, bytes));
    const auto index = static_cast<std::int32_t>(list.size());
    testing::AddAt(table, kPage, width, index, {"<a", "\"x.htm\"", 1}, "b.htm");
    scan::RecordScannedFile(table, index, shared::hash::FingerprintOf(bytes));
    list.push_back(tree.Path(name));
  }
  // Lists the file `name` as the scan read it (whatever is there now).
  void AddScanned(const std::string& name) {
    const auto index = static_cast<std::int32_t>(list.size());
    if (const std::optional<std::string> bytes = tree.Read(name)) {
      scan::RecordScannedFile(table, index, shared::hash::FingerprintOf(*bytes));
    }
    list.push_back(tree.Path(name));
  }

  ProcessingResult Process(shared::fs::FileSystem& files = RealFileSystem(),
                           RecordSource source = RecordSource::Scan) {
    return ProcessFiles(files, list, {}, table, options, observer, PathStyle::Posix, source);
  }
  std::string Line(const std::string& name, std::string_view reason) const {
    return "\"" + tree.Path(name) + "\": " + std::string(reason);
  }
  std::string Processing(const std::string& name) const {
    return "Processing \"" + tree.Path(name) + "\" (21 bytes) ASCII";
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
  for (const char* name : {"pic.gif", "empty.htm", "gone.htm", "plain.JS", "folder.css"}) {
    AddScanned(name);
  }
  scan::AddLinkRecord(table, "", "x", 2, 0, 0, 1, 0);  // a record of the missing file
  AddPage("PAGE.HTM");
  const ProcessingResult result = Process();
  EXPECT_EQ(result.processed, 1);
  EXPECT_EQ(result.outcomes,
            (std::vector<FileOutcome>{FileOutcome::OtherType, FileOutcome::Empty,
                                      FileOutcome::Unreadable, FileOutcome::Unchanged,
                                      FileOutcome::Unreadable, FileOutcome::Rewritten}));
  // A file without records is processed and logged, but its text comes out as it is:
  // nothing is written, no backup made.
  EXPECT_EQ(tree.Read("plain.JS"), "var a = 1;\n");
  EXPECT_FALSE(tree.Exists("plain.JS.bak"));
  EXPECT_EQ(tree.Read("PAGE.HTM"), kFixedPage);
  EXPECT_FALSE(tree.Exists("pic.gif.bak") || tree.Exists("empty.htm.bak"));
  // Every file of a handled type that is not rewritten is named with its reason; the
  // picture, of another type, is not.
  EXPECT_EQ(observer.log, (std::vector<std::string>{
                              Line("empty.htm", "empty file"), Line("gone.htm", "cannot be read"),
                              "Processing \"" + tree.Path("plain.JS") + "\" (11 bytes) ASCII",
                              Line("folder.css", "cannot be read"), Processing("PAGE.HTM")}));
  EXPECT_EQ(observer.passedOver,
            (std::vector<std::pair<std::int32_t, std::string>>{
                {1, "empty file"}, {2, "cannot be read"}, {4, "cannot be read"}}));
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
#ifdef _WIN32
  GTEST_SKIP() << "Windows keeps no permission bits";
#endif
  AddPage("index.htm");
  ASSERT_TRUE(tree.Write("index.htm", std::string(kPage), 0640));
  Process();
  EXPECT_EQ(RealFileSystem().Examine(tree.Path("index.htm"))->mode, 0640u);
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

TEST_F(ProcessFilesTest, WorkersBeginNoFolderBeyondTheLeadOfTheReportsSoAStopFindsThemUntouched) {
  // Four folders of 20 pages, a worker for each: only the first begins within 5 files of
  // the reports, and the stop comes with the first report.
  for (int folder = 0; folder < 4; ++folder) {
    ASSERT_TRUE(tree.MakeFolder("d" + std::to_string(folder)));
    for (int page = 0; page < 20; ++page) {
      AddPage("d" + std::to_string(folder) + "/p" + std::to_string(page) + ".htm");
    }
  }
  observer.lead = 5;
  observer.stopAfter = 1;
  const ProcessingResult result =
      ProcessFiles(RealFileSystem(), list, {}, table, options, observer, PathStyle::Posix,
                   RecordSource::Scan, 4, shared::work::CallerRole::OnlyWaits);
  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(result.outcomes[0], FileOutcome::Rewritten);
  for (std::size_t i = 20; i < list.size(); ++i) {
    EXPECT_EQ(result.outcomes[i], FileOutcome::NotReached) << list[i];
    EXPECT_EQ(RealFileSystem().Examine(list[i] + ".bak"), std::nullopt) << list[i];
  }
  // The log names exactly the files rewritten.
  std::size_t rewritten = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (result.outcomes[i] == FileOutcome::Rewritten) {
      EXPECT_EQ(observer.log.at(rewritten++), "Processing \"" + list[i] + "\" (21 bytes) ASCII");
    }
  }
  EXPECT_EQ(observer.log.size(), rewritten);
}

TEST_F(ProcessFilesTest, StopAfterTheLastFileStillCountsAsStopped) {
  AddPage("a.htm");
  observer.stopAfter = 1;
  const ProcessingResult result = Process();
  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(tree.Read("a.htm"), kFixedPage);
}

TEST_F(ProcessFilesTest, AFileChangedSinceTheScanIsNotTouched) {
  // Edited after the scan, even to the same length: its records would land in other bytes.
  for (RecordSource source : {RecordSource::Scan, RecordSource::Plan}) {
    Job job;
    job.AddPage("a.htm");
    job.AddPage("b.htm");
    ASSERT_TRUE(job.tree.Write("a.htm", "<a href=\"y.htm\">y</a>"));
    const ProcessingResult result = job.Process(RealFileSystem(), source);
    EXPECT_EQ(result.outcomes,
              (std::vector<FileOutcome>{FileOutcome::Changed, FileOutcome::Rewritten}));
    EXPECT_EQ(result.processed, 1);
    EXPECT_EQ(job.tree.Read("a.htm"), "<a href=\"y.htm\">y</a>");
    EXPECT_FALSE(job.tree.Exists("a.htm.bak"));
    EXPECT_EQ(job.tree.Read("b.htm"), kFixedPage);
    const std::string_view reason =
        source == RecordSource::Plan ? "changed since the plan" : "changed since the scan";
    EXPECT_EQ(job.observer.log,
              (std::vector<std::string>{job.Line("a.htm", reason), job.Processing("b.htm")}));
  }
}

TEST_F(ProcessFilesTest, AFileTheScanDidNotReadIsNotTouched) {
  ASSERT_TRUE(tree.Write("late.htm", std::string(kPage)));
  list.push_back(tree.Path("late.htm"));  // no fingerprint: the scan could not read it
  EXPECT_EQ(Process().outcomes, std::vector<FileOutcome>{FileOutcome::Changed});
  EXPECT_EQ(Names(tree), std::vector<std::string>{"late.htm"});
}

TEST_F(ProcessFilesTest, TheSameFileReachedTwiceIsRewrittenOnceAndKeepsItsOriginalAsBackup) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links to folders: tested on POSIX systems";
#endif
  // A folder listed as itself and through a link to it: the scan read the same bytes
  // twice and found the same places in both.
  ASSERT_TRUE(tree.MakeFolder("dup"));
  ASSERT_TRUE(tree.Link("duplink", tree.Path("dup")));
  AddPage("dup/c.htm");
  const std::string bytes(kPage);
  testing::AddAt(table, kPage, Width::Narrow, 1, {"<a", "\"x.htm\"", 1}, "../dup/b.htm");
  scan::RecordScannedFile(table, 1, shared::hash::FingerprintOf(bytes));
  list.push_back(tree.Path("duplink/c.htm"));
  const ProcessingResult result = Process();
  EXPECT_EQ(result.outcomes,
            (std::vector<FileOutcome>{FileOutcome::Rewritten, FileOutcome::Changed}));
  EXPECT_EQ(tree.Read("dup/c.htm"), kFixedPage);
  EXPECT_EQ(tree.Read("dup/c.htm.bak"), kPage);
  EXPECT_EQ(observer.log.back(), Line("duplink/c.htm", "changed since the scan"));
}

// Pages listed through symbolic links in a listed folder: the one whose link stands beside
// it is rewritten where the link leads, with its backup beside it, and the link stays a
// link; one in another folder, and one outside the list, are passed over untouched.
TEST_F(ProcessFilesTest, APageListedThroughALinkIsRewrittenWhereItLeadsAndTheLinkStays) {
  const std::string bytes(kPage);
  ASSERT_TRUE(tree.Write("site/z.htm", bytes));
  ASSERT_TRUE(tree.Write("site/sub/s.htm", bytes));
  ASSERT_TRUE(tree.Write("out/y.htm", bytes));
  if (!tree.Link("site/a.htm", "z.htm") || !tree.Link("site/in.htm", "sub/s.htm") ||
      !tree.Link("site/py.htm", "../out/y.htm")) {
    GTEST_SKIP() << "no symbolic links to files here";
  }
  for (const char* link : {"site/a.htm", "site/in.htm", "site/py.htm"}) {
    const auto index = static_cast<std::int32_t>(list.size());
    testing::AddAt(table, kPage, Width::Narrow, index, {"<a", "\"x.htm\"", 1}, "b.htm");
    scan::RecordScannedFile(table, index, shared::hash::FingerprintOf(bytes));
    list.push_back(tree.Path(link));
  }
  setup::ListedPlaces places;
  places.AddFolder(tree.Path("site"), true);
  shared::fs::FileSystem& files = RealFileSystem();
  const ProcessingResult result = ProcessFiles(files, list, places, table, options, observer);
  EXPECT_EQ(result.outcomes,
            (std::vector<FileOutcome>{FileOutcome::Rewritten, FileOutcome::LinksElsewhere,
                                      FileOutcome::LeadsOutside}));
  EXPECT_EQ(tree.Read("site/z.htm"), kFixedPage);
  EXPECT_EQ(tree.Read("site/z.htm.bak"), kPage);
  EXPECT_FALSE(tree.Exists("site/a.htm.bak"));
  // The listed name still leads to the rewritten file: a file put in its place would be a
  // file of its own.
  EXPECT_EQ(files.Examine(tree.Path("site/a.htm"))->identity,
            files.Examine(tree.Path("site/z.htm"))->identity);
  EXPECT_EQ(tree.Read("site/sub/s.htm"), kPage);
  EXPECT_EQ(tree.Read("out/y.htm"), kPage);
  std::vector<std::string> names;
  for (const auto& entry :
       files.ListFolder(tree.Path("site")).value_or(std::vector<shared::fs::FolderEntry>{})) {
    names.push_back(entry.name);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names,
            (std::vector<std::string>{"a.htm", "in.htm", "py.htm", "sub", "z.htm", "z.htm.bak"}));
  EXPECT_EQ(observer.log.front(),
            "Processing \"" + tree.Path("site/a.htm") + "\" (21 bytes) ASCII");
}

TEST_F(ProcessFilesTest, AFileLockedByAnotherRunIsPassedOver) {
  AddPage("a.htm");
  AddPage("b.htm");
  std::unique_ptr<shared::fs::LockedFile> held;
  ASSERT_EQ(RealFileSystem().LockForReplacement(tree.Path("a.htm"), held),
            shared::fs::FileError::None);
  const ProcessingResult result = Process();
  EXPECT_EQ(result.outcomes,
            (std::vector<FileOutcome>{FileOutcome::InUse, FileOutcome::Rewritten}));
  EXPECT_EQ(tree.Read("a.htm"), kPage);
  EXPECT_EQ(observer.log.front(), Line("a.htm", "in use by another run"));
  held.reset();
  Job again;
  again.AddPage("a.htm");
  EXPECT_EQ(again.Process().outcomes[0], FileOutcome::Rewritten);
}

TEST_F(ProcessFilesTest, BackupNamesThatCannotBeUsedPassTheFileOver) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links to folders: tested on POSIX systems";
#endif
  // A folder, a link to a folder, and a name one longer than a file system takes once
  // ".bak" is added.
  ASSERT_TRUE(tree.MakeFolder("elsewhere"));
  AddPage("a.htm");
  ASSERT_TRUE(tree.MakeFolder("a.htm.bak"));
  AddPage("l.htm");
  ASSERT_TRUE(tree.Link("l.htm.bak", tree.Path("elsewhere")));
  const std::string longName = std::string(251, 'n') + ".htm";  // 255 bytes
  AddPage(longName);
  const ProcessingResult result = Process();
  EXPECT_FALSE(result.fatal);
  EXPECT_EQ(result.outcomes, (std::vector<FileOutcome>{FileOutcome::BackupNameIsAFolder,
                                                       FileOutcome::BackupNameIsAFolder,
                                                       FileOutcome::BackupNameTooLong}));
  EXPECT_EQ(tree.Read("a.htm"), kPage);
  EXPECT_EQ(tree.Read("l.htm"), kPage);
  EXPECT_EQ(tree.Read(longName), kPage);
  EXPECT_EQ(observer.log, (std::vector<std::string>{Line("a.htm", "backup name is a folder"),
                                                    Line("l.htm", "backup name is a folder"),
                                                    Line(longName, "backup name too long")}));
  EXPECT_EQ(Names(tree), (std::vector<std::string>{"a.htm", "a.htm.bak", "elsewhere", "l.htm",
                                                   "l.htm.bak", longName}));
}

// Where names are looked up without regard to case, three names that differ only in it
// (a case-sensitive folder seen from Windows: Wine's own, and on POSIX systems a file
// system that looks names up as Windows does) have one backup name between them: it is
// the first one's, and the others are passed over, each keeping its text, never given the
// first one's backup nor taking it.
TEST_F(ProcessFilesTest, NamesakesThatDifferOnlyInCaseNeverShareABackup) {
  AddPage("CASE.HTM");
  if (!tree.WriteNamesake("Case.htm", "<a href=\"x.htm\">second</a>") ||
      !tree.WriteNamesake("case.htm", "<a href=\"x.htm\">third</a>")) {
    GTEST_SKIP() << "no folder here holds names that differ only in case";
  }
  for (const std::string name : {"Case.htm", "case.htm"}) {
    AddScanned(name);
    testing::AddAt(table, kPage, Width::Narrow, static_cast<std::int32_t>(list.size() - 1),
                   {"<a", "\"x.htm\"", 1}, "b.htm");
  }
#ifdef _WIN32
  shared::fs::FileSystem& files = RealFileSystem();  // Windows itself looks names up so
#else
  shared::fs::CaseBlindFileSystem caseBlind(RealFileSystem());
  shared::fs::FileSystem& files = caseBlind;
#endif
  const ProcessingResult result = Process(files);
  EXPECT_EQ(result.outcomes,
            (std::vector<FileOutcome>{FileOutcome::Rewritten, FileOutcome::BackupNameIsAnothers,
                                      FileOutcome::BackupNameIsAnothers}));
  EXPECT_EQ(tree.Read("CASE.HTM"), kFixedPage);
  EXPECT_EQ(tree.Read("CASE.HTM.bak"), kPage);
  EXPECT_EQ(tree.Read("Case.htm"), "<a href=\"x.htm\">second</a>");
  EXPECT_EQ(tree.Read("case.htm"), "<a href=\"x.htm\">third</a>");
  EXPECT_EQ(Names(tree),
            (std::vector<std::string>{"CASE.HTM", "CASE.HTM.bak", "Case.htm", "case.htm"}));
  EXPECT_EQ(observer.log,
            (std::vector<std::string>{Processing("CASE.HTM"),
                                      Line("Case.htm", "backup name is another file's backup"),
                                      Line("case.htm", "backup name is another file's backup")}));
}

// A name typed in other letters than the folder holds it leads, on such a system, to the
// file itself, and so does its backup name: the file's own backup is replaced.
TEST_F(ProcessFilesTest, ABackupNameTypedInOtherLettersIsTheFilesOwn) {
  AddPage("index.htm");
  ASSERT_TRUE(tree.Write("index.htm.bak", "an old backup"));
  list[0] = tree.Path("INDEX.HTM");
  shared::fs::CaseBlindFileSystem caseBlind(RealFileSystem());
  EXPECT_EQ(Process(caseBlind).outcomes, std::vector<FileOutcome>{FileOutcome::Rewritten});
  EXPECT_EQ(tree.Read("index.htm"), kFixedPage);
  EXPECT_EQ(tree.Read("index.htm.bak"), kPage);
  EXPECT_EQ(Names(tree), (std::vector<std::string>{"index.htm", "index.htm.bak"}));
}

TEST_F(ProcessFilesTest, AFailedWriteIsFatalAndLosesNothing) {
  // A write that stops after 0, 1, 10 or 20 bytes (a full disk), or that fails with a
  // device error (-1).
  for (bool backups : {true, false}) {
    for (int cut : {-1, 0, 1, 10, 20}) {
      Job job;  // a clean folder for every round
      job.options.makeBackups = backups;
      job.AddPage("a.htm");
      job.AddPage("b.htm");
      ASSERT_TRUE(job.tree.Write("a.htm.bak", "older"));
      FaultInjectingFileSystem files(RealFileSystem());
      if (cut < 0) {
        files.FailCall(Operation::WriteReplacement, 1);
        files.FailWith(shared::fs::FileError::IoError);
      } else {
        files.FailWritesAfter(static_cast<std::uint64_t>(cut));
      }
      const ProcessingResult result = job.Process(files);
      SCOPED_TRACE(::testing::Message() << "backups " << backups << " cut " << cut);
      EXPECT_TRUE(result.fatal);
      EXPECT_EQ(result.outcomes,
                (std::vector<FileOutcome>{FileOutcome::WriteFailed, FileOutcome::NotReached}));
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

#if defined(__linux__)
// A folder that refuses new names (immutable: even root cannot add one) passes its files
// over, and the run goes on with the others.
TEST_F(ProcessFilesTest, AFolderThatRefusesTheTemporaryFilePassesOnlyItsFilesOver) {
  AddPage("locked/a.htm");
  AddPage("b.htm");
  const int folder = open(tree.Path("locked").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  int flags = 0;
  if (ioctl(folder, FS_IOC_GETFLAGS, &flags) != 0) {
    close(folder);
    GTEST_SKIP() << "no file attributes here";
  }
  int locked = flags | FS_IMMUTABLE_FL;
  if (ioctl(folder, FS_IOC_SETFLAGS, &locked) != 0) {
    close(folder);
    GTEST_SKIP() << "folders cannot be made immutable here (not root?)";
  }
  const ProcessingResult result = Process();
  ioctl(folder, FS_IOC_SETFLAGS, &flags);
  close(folder);
  EXPECT_FALSE(result.fatal);
  EXPECT_EQ(result.outcomes,
            (std::vector<FileOutcome>{FileOutcome::FolderRefused, FileOutcome::Rewritten}));
  EXPECT_EQ(tree.Read("locked/a.htm"), kPage);
  EXPECT_EQ(tree.Read("b.htm"), kFixedPage);
  EXPECT_EQ(observer.log.front(), Line("locked/a.htm", "folder refuses the temporary file"));
}
#endif

#ifdef _WIN32
// A page that another program holds open, sharing only its reading (an editor, a viewer)
// or nothing, cannot take a new text under its name: it is passed over as in use by that
// program before anything is made beside it, and the run goes on.
TEST_F(ProcessFilesTest, APageAnotherProgramHoldsOpenIsPassedOverAndNothingStaysBesideIt) {
  for (const DWORD sharing : {DWORD{FILE_SHARE_READ}, DWORD{0}}) {
    SCOPED_TRACE(::testing::Message() << "sharing " << sharing);
    Job job;
    job.AddPage("held.htm");
    job.AddPage("free.htm");
    const std::string path = job.tree.Path("held.htm");
    const std::wstring held(path.begin(), path.end());  // the test's folder is ASCII
    HANDLE program = CreateFileW(held.c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(program, INVALID_HANDLE_VALUE);
    const ProcessingResult result = job.Process();
    CloseHandle(program);
    EXPECT_EQ(result.outcomes,
              (std::vector<FileOutcome>{FileOutcome::HeldOpen, FileOutcome::Rewritten}));
    EXPECT_EQ(job.observer.log.front(), job.Line("held.htm", "in use by another program"));
    EXPECT_EQ(job.tree.Read("held.htm"), kPage);
    EXPECT_EQ(Names(job.tree), (std::vector<std::string>{"free.htm", "free.htm.bak", "held.htm"}));
  }
}
#endif

TEST_F(ProcessFilesTest, AStepThatFailsPassesOnlyThatFileOverWithItsReason) {
  // Each step of a replacement failing with each kind of error: only a failed write of
  // content ends the run; anything else names the file and goes on with the next one.
  // a.htm has an older backup: its new link finds the backup name taken, RenameOver puts
  // the original's second name over it, and ExchangeNames puts the new text in place.
  using shared::fs::FileError;
  struct Case {
    Operation operation;
    int call;
    FileError error;
    FileOutcome outcome;
  };
  const Case cases[] = {
      {Operation::LockForReplacement, 1, FileError::Refused, FileOutcome::Unreadable},
      {Operation::LockForReplacement, 1, FileError::InUse, FileOutcome::InUse},
      {Operation::LockForReplacement, 1, FileError::Moved, FileOutcome::InUse},
      {Operation::LockForReplacement, 1, FileError::NotWritable, FileOutcome::NotWritable},
      {Operation::LockForReplacement, 1, FileError::HeldOpen, FileOutcome::HeldOpen},
      {Operation::WriteReplacement, 1, FileError::Refused, FileOutcome::FolderRefused},
      {Operation::WriteReplacement, 1, FileError::NotFound, FileOutcome::FolderRefused},
      {Operation::WriteReplacement, 1, FileError::OwnerNotKept, FileOutcome::OwnerNotKept},
      {Operation::WriteReplacement, 1, FileError::NoSpace, FileOutcome::WriteFailed},
      {Operation::LinkTemporary, 1, FileError::Refused, FileOutcome::FolderRefused},
      {Operation::LinkTemporary, 1, FileError::OwnerNotKept, FileOutcome::OwnerNotKept},
      {Operation::LinkTemporary, 1, FileError::NoSpace, FileOutcome::WriteFailed},
      {Operation::LinkTemporary, 1, FileError::HeldOpen, FileOutcome::HeldOpen},
      {Operation::LinkNew, 1, FileError::NameTooLong, FileOutcome::BackupNameTooLong},
      {Operation::LinkNew, 1, FileError::Refused, FileOutcome::FolderRefused},
      {Operation::LinkNew, 1, FileError::Moved, FileOutcome::InUse},
      {Operation::RenameOver, 1, FileError::NameTooLong, FileOutcome::BackupNameTooLong},
      {Operation::RenameOver, 1, FileError::IsAFolder, FileOutcome::BackupNameIsAFolder},
      {Operation::RenameOver, 1, FileError::Refused, FileOutcome::FolderRefused},
      {Operation::RenameOver, 1, FileError::HeldOpen, FileOutcome::HeldOpen},
      {Operation::ExchangeNames, 1, FileError::NoSpace, FileOutcome::FolderRefused},
      {Operation::ExchangeNames, 1, FileError::Refused, FileOutcome::FolderRefused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "operation " << static_cast<int>(c.operation) << " call "
                                      << c.call << " error " << static_cast<int>(c.error));
    Job job;
    job.AddPage("a.htm");
    job.AddPage("b.htm");
    ASSERT_TRUE(job.tree.Write("a.htm.bak", "older"));
    FaultInjectingFileSystem files(RealFileSystem());
    files.FailCall(c.operation, c.call);
    files.FailWith(c.error);
    const ProcessingResult result = job.Process(files);
    EXPECT_EQ(result.outcomes[0], c.outcome);
    EXPECT_EQ(job.tree.Read("a.htm"), kPage);
    // The backup holds the older one, or the original once its rename was done.
    EXPECT_EQ(job.tree.Read("a.htm.bak"),
              c.operation == Operation::ExchangeNames ? std::string(kPage) : "older");
    if (c.outcome == FileOutcome::WriteFailed) {
      EXPECT_TRUE(result.fatal);
      EXPECT_EQ(job.tree.Read("b.htm"), kPage);
      EXPECT_EQ(job.observer.log, std::vector<std::string>{job.Processing("a.htm")});
    } else {
      EXPECT_FALSE(result.fatal);
      EXPECT_EQ(result.processed, 1);
      EXPECT_EQ(job.tree.Read("b.htm"), kFixedPage);
      EXPECT_EQ(job.observer.log,
                (std::vector<std::string>{job.Line("a.htm", PassedOverReason(c.outcome)),
                                          job.Processing("b.htm")}));
    }
    // No temporary file stays behind.
    std::vector<std::string> names = {"a.htm", "a.htm.bak", "b.htm", "b.htm.bak"};
    if (result.fatal) {
      names.pop_back();
    }
    EXPECT_EQ(Names(job.tree), names);
  }
}

// The machine's file system, whose locks for a replacement are taken only once the
// processing's calling thread has been told twice since that it is waiting: a run that
// rewrites on the calling thread would never get there, and gives up after a while with
// the file in use.
class LocksWaitingForTheCaller final : public shared::fs::ForwardingFileSystem {
 public:
  LocksWaitingForTheCaller() : ForwardingFileSystem(RealFileSystem()) {}

  shared::fs::FileError LockForReplacement(const std::string& path,
                                           std::unique_ptr<shared::fs::LockedFile>& file) override {
    const int start = waits.load();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (waits.load() < start + 2) {
      if (std::chrono::steady_clock::now() > giveUp) {
        timedOut = true;
        return shared::fs::FileError::InUse;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return ForwardingFileSystem::LockForReplacement(path, file);
  }

  std::atomic<int> waits{0};
  std::atomic<bool> timedOut{false};
};

class ObserverOfAWaitingCaller final : public ProcessingObserver {
 public:
  explicit ObserverOfAWaitingCaller(LocksWaitingForTheCaller& files) : files_(files) {}
  void AddLogLine(const std::string& line) override { log.push_back(line); }
  void SetProgress(std::int32_t, std::int32_t) override {}
  bool StopRequested() override { return ++asked == stopAfter; }
  void Waiting() override { ++files_.waits; }

  std::vector<std::string> log;
  int asked = 0;
  int stopAfter = -1;

 private:
  LocksWaitingForTheCaller& files_;
};

// A calling thread that only waits (a window's) rewrites no file itself, also where one
// worker does them all: it is told it waits while a file is written, and the files go
// as with one job, a stop after a file included.
TEST(ProcessFilesCallerTest, ACallerThatOnlyWaitsIsToldWhileTheOnlyWorkerWrites) {
  for (const unsigned jobs : {1u, 0u}) {
    for (const int stopAfter : {-1, 1}) {
      SCOPED_TRACE(::testing::Message() << jobs << " jobs, stop after " << stopAfter);
      Job job;
      job.AddPage("a.htm");
      job.AddPage("b.htm");
      job.AddPage("c.htm");
      LocksWaitingForTheCaller files;
      ObserverOfAWaitingCaller observer(files);
      observer.stopAfter = stopAfter;
      const ProcessingResult result =
          ProcessFiles(files, job.list, {}, job.table, job.options, observer, PathStyle::Posix,
                       RecordSource::Scan, jobs, shared::work::CallerRole::OnlyWaits);
      EXPECT_FALSE(files.timedOut);
      if (stopAfter < 0) {
        EXPECT_EQ(result.outcomes, std::vector<FileOutcome>(3, FileOutcome::Rewritten));
        EXPECT_EQ(observer.log,
                  (std::vector<std::string>{job.Processing("a.htm"), job.Processing("b.htm"),
                                            job.Processing("c.htm")}));
      } else {
        EXPECT_TRUE(result.stopped);
        EXPECT_EQ(result.outcomes,
                  (std::vector<FileOutcome>{FileOutcome::Rewritten, FileOutcome::NotReached,
                                            FileOutcome::NotReached}));
        EXPECT_EQ(job.tree.Read("b.htm"), kPage);
      }
      EXPECT_EQ(job.tree.Read("a.htm"), kFixedPage);
    }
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
      ProcessFiles(RealFileSystem(), {}, {}, table, {}, observer, PathStyle::Posix);
  EXPECT_EQ(result.processed, 0);
  EXPECT_TRUE(observer.progress.empty());
  EXPECT_EQ(observer.asked, 0);
}

}  // namespace
}  // namespace hrefwise::rewrite
