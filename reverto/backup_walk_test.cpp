#include "reverto/backup_walk.h"

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include "reverto/backup_walk_test_support.h"
#include "shared/fs/case_blind_file_system.h"
#include "shared/fs/fault_injecting_file_system.h"
#include "shared/fs/process.h"
#include "shared/fs/temp_tree.h"

namespace reverto {
namespace {

using shared::fs::FaultInjectingFileSystem;
using shared::fs::FileSystem;
using shared::fs::Operation;
using shared::fs::RealFileSystem;
using shared::fs::TempTree;

TEST(BackupWalkTest, HandlesTheBackupsOfOneFolder) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> before;
    const char* ext;
    bool deleteMode;
    std::map<std::string, std::string> after;
    int count;
  };
  const Case cases[] = {
      {"restore over the repaired file",
       {{"page.htm", "new"}, {"page.htm.bak", "old"}},
       "bak",
       kRestore,
       {{"page.htm", "old"}},
       1},
      {"restore without the repaired file",
       {{"page.htm.bak", "old"}},
       "bak",
       kRestore,
       {{"page.htm", "old"}},
       1},
      {"delete keeps the repaired file",
       {{"page.htm", "new"}, {"page.htm.bak", "old"}},
       "bak",
       kDelete,
       {{"page.htm", "new"}},
       1},
      {"letter case of the name", {{"a.htm.BAK", "old"}}, "bak", kRestore, {{"a.htm", "old"}}, 1},
      {"letter case of the extension", {{"a.htm.bak", "old"}}, "BaK", kDelete, {}, 1},
      {"only the last extension counts",
       {{"a.tar.gz.bak", "x"}, {"b.bak.htm", "y"}},
       "bak",
       kRestore,
       {{"a.tar.gz", "x"}, {"b.bak.htm", "y"}},
       1},
      {"an extension with its dot matches nothing",
       {{"a.htm.bak", "old"}},
       ".bak",
       kDelete,
       {{"a.htm.bak", "old"}},
       0},
      {"empty extension, delete",
       {{"README", "r"}, {"a.htm", "a"}},
       "",
       kDelete,
       {{"a.htm", "a"}},
       1},
      {"empty extension, restore only counts",
       {{"README", "r"}, {"a.htm", "a"}},
       "",
       kRestore,
       {{"README", "r"}, {"a.htm", "a"}},
       1},
      {"a name ending in a dot", {{"x.", "x"}}, "", kRestore, {{"x", "x"}}, 1},
      {"nothing before the dot: restore leaves it",
       {{".bak", "b"}},
       "bak",
       kRestore,
       {{".bak", "b"}},
       1},
      {"nothing before the dot: delete", {{".bak", "b"}}, "bak", kDelete, {}, 1},
#ifndef _WIN32  // a Windows name cannot hold a '\'
      {"a backslash is part of the name",
       {{"a.bak\\c", "c"}},
       "",
       kRestore,
       {{"a.bak\\c", "c"}},
       0},
#endif
  };
  for (const Case& c : cases) {
    TempTree tree;
    for (const auto& [name, bytes] : c.before) {
      ASSERT_TRUE(tree.Write("site/" + name, bytes));
    }
    EXPECT_EQ(RunWalk(RealFileSystem(), tree.Path("site"), c.ext, true, c.deleteMode),
              kWalkFinished)
        << c.what;
    EXPECT_EQ(FilesIn(tree, "site"), c.after) << c.what;
    EXPECT_EQ(lastRun.processedBackupCount, c.count) << c.what;
  }
}

// Where names are looked up without regard to case, a backup whose file is gone leads to
// a namesake spelled otherwise. That is the file itself, renamed, where it is the only one
// and has no backup of its own; where the folder holds that one's own backup, or several
// namesakes (so case counts there), it is another file, and the backup stays.
TEST(BackupWalkTest, ABackupIsNeverRestoredOverAnotherFileSpelledOtherwise) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> before;
    std::map<std::string, std::string> after;
    std::vector<std::pair<std::string, std::string_view>> failures;
  };
  const Case cases[] = {
      {"the file renamed in case",
       {{"index.htm", "new"}, {"INDEX.HTM.bak", "old"}},
       {{"index.htm", "old"}},
       {}},
      {"the namesake has its own backup",
       {{"Case.htm", "new 2"}, {"Case.htm.bak", "old 2"}, {"CASE.HTM.bak", "old 1"}},
       {{"Case.htm", "old 2"}, {"CASE.HTM.bak", "old 1"}},
       {{"site/CASE.HTM.bak", kOtherFileReason}}},
      {"two namesakes",
       {{"Case.htm", "2"}, {"case.htm", "3"}, {"CASE.HTM.bak", "old 1"}},
       {{"Case.htm", "2"}, {"case.htm", "3"}, {"CASE.HTM.bak", "old 1"}},
       {{"site/CASE.HTM.bak", kOtherFileReason}}},
      {"the file itself beside namesakes",
       {{"CASE.HTM", "new 1"}, {"Case.htm", "2"}, {"CASE.HTM.bak", "old 1"}},
       {{"CASE.HTM", "old 1"}, {"Case.htm", "2"}},
       {}},
  };
  for (const Case& c : cases) {
    TempTree tree;
    for (const auto& [name, bytes] : c.before) {
      if (!tree.WriteNamesake("site/" + name, bytes)) {
        GTEST_SKIP() << "no folder here holds names that differ only in case";
      }
    }
#ifdef _WIN32
    FileSystem& files = RealFileSystem();  // Windows itself looks names up so
#else
    shared::fs::CaseBlindFileSystem caseBlind(RealFileSystem());
    FileSystem& files = caseBlind;
#endif
    RunWalk(files, tree.Path("site"), "bak", false, kRestore);
    EXPECT_EQ(FilesIn(tree, "site"), c.after) << c.what;
    EXPECT_EQ(Failures(tree), c.failures) << c.what;
  }
}

// A run of Hrefwise killed while it wrote a page leaves its temporary file beside the page;
// giving the tree back means taking that away too. A running copy's file, and any other
// name, stays; none of them counts as a backup, whatever the extension.
TEST(BackupWalkTest, TakesAwayTheTemporaryFilesOfRunsThatEnded) {
  const std::string ended = ".hrefwise-999999999-3.tmp";  // above every system's process limit
  const std::string running =
      ".hrefwise-" + std::to_string(shared::fs::CurrentProcessId()) + "-1.tmp";
  for (const bool deleteMode : {kRestore, kDelete}) {
    for (const std::string ext : {"bak", "tmp"}) {
      TempTree tree;
      ASSERT_TRUE(tree.Write("site/page.htm", "new"));
      ASSERT_TRUE(tree.Write("site/page.htm.bak", "old"));
      ASSERT_TRUE(tree.Write("site/" + ended, "half"));
      ASSERT_TRUE(tree.Write("site/" + running, "writing"));
      ASSERT_TRUE(tree.Write("site/.hrefwise-12-x.tmp", "mine"));
      ASSERT_TRUE(tree.Write("site/sub/" + ended, "half"));
      EXPECT_EQ(RunWalk(RealFileSystem(), tree.Path("site"), ext, true, deleteMode), kWalkFinished);
      std::map<std::string, std::string> expected{{running, "writing"}};
      if (ext == "bak") {
        expected["page.htm"] = deleteMode ? "new" : "old";
        expected[".hrefwise-12-x.tmp"] = "mine";
        EXPECT_EQ(lastRun.processedBackupCount, 1) << ext << deleteMode;
      } else {  // the one name of that extension is a backup of ".hrefwise-12-x"
        expected["page.htm"] = "new";
        expected["page.htm.bak"] = "old";
        if (!deleteMode) {
          expected[".hrefwise-12-x"] = "mine";
        }
        EXPECT_EQ(lastRun.processedBackupCount, 1) << ext << deleteMode;
      }
      EXPECT_EQ(FilesIn(tree, "site"), expected) << ext << deleteMode;
      EXPECT_EQ(FilesIn(tree, "site/sub"), (std::map<std::string, std::string>{}))
          << ext << deleteMode;
    }
  }
}

// A run of Hrefwise holds the lock of the file it is rewriting from the first read to the
// last rename, and makes the backup as a second name of the original in between. A restore
// of that backup then would take the original's last name away just before the run renames
// its new text over the file: the original would be lost. Such a backup waits for a later
// walk; the others are handled.
TEST(BackupWalkTest, PassesOverTheBackupOfAFileThatARunIsRewriting) {
  for (const bool deleteMode : {kRestore, kDelete}) {
    TempTree tree;
    ASSERT_TRUE(tree.Write("site/busy.htm", "old"));
    ASSERT_TRUE(tree.Write("site/busy.htm.bak", "old"));
    ASSERT_TRUE(tree.Write("site/free.htm", "new"));
    ASSERT_TRUE(tree.Write("site/free.htm.bak", "old"));
    FileSystem& fs = RealFileSystem();
    std::unique_ptr<shared::fs::LockedFile> held;
    ASSERT_EQ(fs.LockForReplacement(tree.Path("site/busy.htm"), held), shared::fs::FileError::None);
    EXPECT_EQ(RunWalk(RealFileSystem(), tree.Path("site"), "bak", true, deleteMode), kWalkFailed);
    EXPECT_EQ(Failures(tree), (std::vector<std::pair<std::string, std::string_view>>{
                                  {"site/busy.htm.bak", kFileInUseReason}}))
        << deleteMode;
    EXPECT_EQ(lastRun.processedBackupCount, 1) << deleteMode;
    std::map<std::string, std::string> expected{
        {"busy.htm", "old"}, {"busy.htm.bak", "old"}, {"free.htm", deleteMode ? "new" : "old"}};
    EXPECT_EQ(FilesIn(tree, "site"), expected) << deleteMode;
    held.reset();  // the run has ended
    EXPECT_EQ(RunWalk(RealFileSystem(), tree.Path("site"), "bak", true, deleteMode), kWalkFinished);
    EXPECT_EQ(lastRun.processedBackupCount, 1) << deleteMode;
  }
}

// A page that another program holds open without letting it be replaced (an editor or a
// viewer on Windows) cannot take its original back: the backup is named and stays, and the
// others are restored. Its backup may still be deleted.
TEST(BackupWalkTest, PassesOverTheRestoreOfAFileAnotherProgramHoldsOpen) {
  for (const bool deleteMode : {kRestore, kDelete}) {
    TempTree tree;
    ASSERT_TRUE(tree.Write("site/held.htm", "new"));
    ASSERT_TRUE(tree.Write("site/held.htm.bak", "old"));
    ASSERT_TRUE(tree.Write("site/free.htm", "new"));
    ASSERT_TRUE(tree.Write("site/free.htm.bak", "old"));
#ifdef _WIN32
    const std::string path = tree.Path("site/held.htm");
    HANDLE program =
        CreateFileW(std::wstring(path.begin(), path.end()).c_str(), GENERIC_READ, FILE_SHARE_READ,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(program, INVALID_HANDLE_VALUE);
    FileSystem& files = RealFileSystem();
#else
    FaultInjectingFileSystem files(RealFileSystem());
    files.FailPath(Operation::LockForReplacement, tree.Path("site/held.htm"));
    files.FailWith(shared::fs::FileError::HeldOpen);
#endif
    const int result = RunWalk(files, tree.Path("site"), "bak", true, deleteMode);
#ifdef _WIN32
    CloseHandle(program);
#endif
    std::map<std::string, std::string> expected{{"held.htm", "new"},
                                                {"free.htm", deleteMode ? "new" : "old"}};
    if (deleteMode) {
      EXPECT_EQ(result, kWalkFinished);
    } else {
      expected["held.htm.bak"] = "old";
      EXPECT_EQ(Failures(tree), (std::vector<std::pair<std::string, std::string_view>>{
                                    {"site/held.htm.bak", kFileHeldOpenReason}}));
    }
    EXPECT_EQ(FilesIn(tree, "site"), expected) << deleteMode;
  }
}

TEST(BackupWalkTest, EntersSubfoldersOnlyWhenAskedAndNeverHandlesAFolder) {
  for (bool subfolders : {true, false}) {
    TempTree tree;
    ASSERT_TRUE(tree.Write("site/page.htm.bak", "p"));
    ASSERT_TRUE(tree.Write("site/old.bak/x.htm.bak", "x"));
    ASSERT_TRUE(tree.Write("site/sub/deeper/q.htm.bak", "q"));
    ASSERT_TRUE(tree.MakeFolder("site/empty.bak"));
    EXPECT_EQ(RunWalk(RealFileSystem(), tree.Path("site"), "bak", subfolders, kRestore),
              kWalkFinished);
    EXPECT_EQ(lastRun.processedBackupCount, subfolders ? 3 : 1);
    EXPECT_TRUE(tree.Exists("site/page.htm"));
    EXPECT_EQ(tree.Exists("site/old.bak/x.htm"), subfolders);
    EXPECT_EQ(tree.Exists("site/sub/deeper/q.htm"), subfolders);
    EXPECT_EQ(tree.Exists("site/sub/deeper/q.htm.bak"), !subfolders);
    EXPECT_TRUE(tree.Exists("site/old.bak"));
    EXPECT_TRUE(tree.Exists("site/empty.bak"));
    EXPECT_FALSE(tree.Exists("site/old"));
  }
}

TEST(BackupWalkTest, AFolderThatIsNotThereHandlesNothing) {
  TempTree tree;
  ASSERT_TRUE(tree.Write("file.htm.bak", "x"));
  EXPECT_EQ(RunWalk(RealFileSystem(), tree.Path("missing"), "bak", true, kDelete), kWalkFinished);
  EXPECT_EQ(RunWalk(RealFileSystem(), tree.Path("file.htm.bak"), "bak", true, kDelete),
            kWalkFinished);
  EXPECT_EQ(lastRun.processedBackupCount, 0);
  EXPECT_TRUE(tree.Exists("file.htm.bak"));
}

TEST(BackupWalkTest, AFolderEndingInASeparatorGetsNoSecondOne) {
  TempTree tree;
  ASSERT_TRUE(tree.Write("site/a.htm.bak", "a"));
  ASSERT_TRUE(tree.Write("site/sub/b.htm.bak", "b"));
  FaultInjectingFileSystem fs(RealFileSystem());
  EXPECT_EQ(RunWalk(fs, tree.Path("site/"), "bak", true, kRestore), kWalkFinished);
  EXPECT_EQ(lastRun.processedBackupCount, 2);
  for (const auto& call : fs.Calls()) {
    EXPECT_EQ(call.path.find("//"), std::string::npos) << call.path;
    EXPECT_EQ(call.otherPath.find("//"), std::string::npos) << call.otherPath;
  }
  EXPECT_EQ(fs.CallsOf(Operation::Rename).at(0).path, tree.Path("site/a.htm.bak"));
}

// Lists every folder in descending name order, so that the order of the walk can be told
// apart from any order the disk happens to use.
class DescendingListing final : public FileSystem {
 public:
  explicit DescendingListing(FileSystem& wrapped) : wrapped_(wrapped) {}
  std::optional<std::vector<shared::fs::FolderEntry>> ListFolder(const std::string& f) override {
    auto entries = wrapped_.ListFolder(f);
    if (entries) {
      std::sort(entries->begin(), entries->end(),
                [](const auto& a, const auto& b) { return a.name > b.name; });
    }
    return entries;
  }
  std::optional<shared::fs::FileInfo> Examine(const std::string& p) override {
    return wrapped_.Examine(p);
  }
  shared::fs::ReadStatus ReadFile(const std::string& p, std::string& b, std::uint64_t m) override {
    return wrapped_.ReadFile(p, b, m);
  }
  bool WriteNewFile(const std::string& p, std::string_view b, std::uint32_t m) override {
    return wrapped_.WriteNewFile(p, b, m);
  }
  bool Rename(const std::string& f, const std::string& t) override { return wrapped_.Rename(f, t); }
  bool Delete(const std::string& p) override { return wrapped_.Delete(p); }

 private:
  FileSystem& wrapped_;
};

TEST(BackupWalkTest, OwnBackupsFirstThenSubfoldersDepthFirstInListingOrder) {
  TempTree tree;
  for (const char* name : {"s/a.bak", "s/z.bak", "s/m/1.bak", "s/m/n/2.bak", "s/m/c/3.bak",
                           "s/b/4.bak", "s/y/5.bak"}) {
    ASSERT_TRUE(tree.Write(name, "x"));
  }
  FaultInjectingFileSystem recorder(RealFileSystem());
  DescendingListing fs(recorder);
  EXPECT_EQ(RunWalk(fs, tree.Path("s"), "bak", true, kDelete), kWalkFinished);
  std::vector<std::string> order;
  for (const auto& call : recorder.CallsOf(Operation::Delete)) {
    order.push_back(tree.Relative(call.path));
  }
  const std::vector<std::string> expected = {"s/z.bak",     "s/a.bak",     "s/y/5.bak", "s/m/1.bak",
                                             "s/m/n/2.bak", "s/m/c/3.bak", "s/b/4.bak"};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(lastRun.processedBackupCount, 7);
}

// Far past the system's limit on one path: PATH_MAX (4096) on POSIX systems, MAX_PATH
// (260) on Windows. (Under Wine, which maps each path to a POSIX one, a Windows path
// cannot pass PATH_MAX, so the Windows tree stays below it.)
#ifdef _WIN32
constexpr int kHalfDepth = 150;
#else
constexpr int kHalfDepth = 2500;
#endif

TEST(BackupWalkTest, WalksATreeThousandsOfLevelsDeep) {
  TempTree tree;
  ASSERT_TRUE(tree.MakeFolder("site"));
  auto middle = tree.MakeChain("site", kHalfDepth, "d");
  ASSERT_TRUE(middle);
  auto bottom = tree.MakeChain(*middle, kHalfDepth, "d");
  ASSERT_TRUE(bottom);
  ASSERT_TRUE(tree.Write(*middle + "/mid.htm.bak", "m"));
  ASSERT_TRUE(tree.Write(*bottom + "/low.htm", "repaired"));
  ASSERT_TRUE(tree.Write(*bottom + "/low.htm.bak", "original"));
  EXPECT_EQ(RunWalk(RealFileSystem(), tree.Path("site"), "bak", true, kRestore), kWalkFinished);
  EXPECT_EQ(lastRun.processedBackupCount, 2);
  EXPECT_EQ(tree.Read(*middle + "/mid.htm"), "m");
  EXPECT_EQ(tree.Read(*bottom + "/low.htm"), "original");
  EXPECT_FALSE(tree.Exists(*bottom + "/low.htm.bak"));
}

// More subfolder names than a 64 KB name block could hold.
TEST(BackupWalkTest, WalksAFolderWithThousandsOfSubfolders) {
  TempTree tree;
  const int kFolders = 2500;
  for (int i = 0; i < kFolders; ++i) {
    ASSERT_TRUE(tree.Write("site/" + std::string(40, 'f') + std::to_string(i) + "/p.htm.bak", "x"));
  }
  EXPECT_EQ(RunWalk(RealFileSystem(), tree.Path("site"), "bak", true, kDelete), kWalkFinished);
  EXPECT_EQ(lastRun.processedBackupCount, kFolders);
}

TEST(BackupWalkTest, AFailureIsNamedAndTheWalkGoesOnWithEverythingElse) {
  using Failure = std::pair<std::string, std::string_view>;
  struct Case {
    const char* what;
    Operation operation;
    const char* failingPath;  // relative to the tree
    bool deleteMode;
    std::vector<Failure> failures;
    std::vector<const char*> left;  // backups still there
  };
  const Case cases[] = {
      {"a subfolder cannot be listed",
       Operation::ListFolder,
       "site/sub",
       kDelete,
       {{"site/sub", kCannotListReason}},
       {"site/sub/c.htm.bak", "site/sub/deeper/d.htm.bak"}},
      {"a delete fails",
       Operation::Delete,
       "site/a.htm.bak",
       kDelete,
       {{"site/a.htm.bak", kCannotDeleteReason}},
       {"site/a.htm.bak"}},
      {"a move fails",
       Operation::Rename,
       "site/sub/c.htm.bak",
       kRestore,
       {{"site/sub/c.htm.bak", kCannotRestoreReason}},
       {"site/sub/c.htm.bak"}},
  };
  const std::vector<const char*> backups = {"site/a.htm.bak", "site/b.htm.bak",
                                            "site/sub/c.htm.bak", "site/sub/deeper/d.htm.bak",
                                            "site/z/e.htm.bak"};
  for (const Case& c : cases) {
    TempTree tree;
    ASSERT_TRUE(tree.Write("site/a.htm", "repaired a"));
    for (const char* backup : backups) {
      ASSERT_TRUE(tree.Write(backup, "x"));
    }
    FaultInjectingFileSystem fs(RealFileSystem());
    fs.FailPath(c.operation, tree.Path(c.failingPath));
    EXPECT_EQ(RunWalk(fs, tree.Path("site"), "bak", true, c.deleteMode), kWalkFailed) << c.what;
    EXPECT_EQ(Failures(tree), c.failures) << c.what;
    std::vector<std::string> left;
    for (const char* backup : backups) {
      if (tree.Exists(backup)) {
        left.push_back(backup);
      }
    }
    EXPECT_EQ(left, std::vector<std::string>(c.left.begin(), c.left.end())) << c.what;
    EXPECT_EQ(lastRun.processedBackupCount, static_cast<int>(backups.size() - c.left.size()))
        << c.what;
    EXPECT_TRUE(tree.Exists("site/a.htm")) << c.what;  // a failed move loses nothing
  }
}

// A subfolder that is gone by the time the walk reaches it had nothing to handle.
TEST(BackupWalkTest, ASubfolderThatVanishedIsPassedOver) {
  TempTree tree;
  ASSERT_TRUE(tree.Write("site/gone/a.htm.bak", "a"));
  ASSERT_TRUE(tree.Write("site/b.htm.bak", "b"));
  FaultInjectingFileSystem fs(RealFileSystem());
  fs.FailPath(Operation::ListFolder, tree.Path("site/gone"));
  fs.FailPath(Operation::Examine, tree.Path("site/gone"));
  EXPECT_EQ(RunWalk(fs, tree.Path("site"), "bak", true, kDelete), kWalkFinished);
  EXPECT_EQ(lastRun.processedBackupCount, 1);
  EXPECT_FALSE(tree.Exists("site/b.htm.bak"));
}

TEST(BackupWalkTest, AFolderInTheWayOfARestoreFailsTheRun) {
  TempTree tree;
  ASSERT_TRUE(tree.Write("site/page.htm.bak", "original"));
  ASSERT_TRUE(tree.Write("site/page.htm/inside.htm", "kept"));
  EXPECT_EQ(RunWalk(RealFileSystem(), tree.Path("site"), "bak", true, kRestore), kWalkFailed);
  EXPECT_EQ(lastRun.processedBackupCount, 0);
  EXPECT_EQ(Failures(tree), (std::vector<std::pair<std::string, std::string_view>>{
                                {"site/page.htm.bak", kCannotRestoreReason}}));
  EXPECT_EQ(tree.Read("site/page.htm.bak"), "original");
  EXPECT_EQ(tree.Read("site/page.htm/inside.htm"), "kept");
}

}  // namespace
}  // namespace reverto
