#include "hrefwise/rewrite/replace_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "hrefwise/rewrite/process_files.h"
#include "hrefwise/rewrite/rewrite_fixtures.h"
#include "shared/fs/ended_process.h"
#include "shared/fs/fault_injecting_file_system.h"
#include "shared/fs/memory_file_system.h"
#include "shared/fs/process.h"
#include "shared/fs/temp_tree.h"
#include "shared/fs/temporary_files.h"
#include "shared/hash/file_fingerprint.h"

namespace hrefwise::rewrite {
namespace {

using shared::fs::FaultInjectingFileSystem;
using shared::fs::FileError;
using shared::fs::FileSystem;
using shared::fs::LockedFile;
using shared::fs::MemoryFileSystem;
using shared::fs::Operation;
using shared::fs::RealFileSystem;
using shared::fs::TempTree;

constexpr std::string_view kOriginal = "<p>the original text</p>";
constexpr std::string_view kNew = "<p>the new text, a little longer</p>";
constexpr std::string_view kOlderBackup = "an older backup";

std::unique_ptr<LockedFile> Lock(FileSystem& files, const std::string& path) {
  std::unique_ptr<LockedFile> locked;
  EXPECT_EQ(files.LockForReplacement(path, locked), FileError::None);
  return locked;
}

// The names in a folder, sorted.
std::vector<std::string> Names(FileSystem& files, const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry :
       files.ListFolder(folder).value_or(std::vector<shared::fs::FolderEntry>{})) {
    names.push_back(entry.name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::string> Contents(FileSystem& files, const std::string& path) {
  std::string bytes;
  if (files.ReadFile(path, bytes, 1 << 20) != shared::fs::ReadStatus::Ok) {
    return std::nullopt;
  }
  return bytes;
}

using shared::fs::EndedProcess;

// The replacement killed after every number of its calls, on the real file system (hard
// links) and on one in memory (whose second name is a copy): after each step the name
// holds the original or the new text, and once the backup's rename is done the backup
// holds the original; before it, the older backup is still there.
TEST(ReplaceFileTest, AKillBetweenAnyTwoStepsLosesNeither) {
  for (bool inMemory : {false, true}) {
    for (int backups : {2, 1, 0}) {  // with an older backup, with none, without backups
      bool completed = false;
      int steps = 0;
      for (; !completed; ++steps) {
        SCOPED_TRACE(::testing::Message() << "memory " << inMemory << " backups " << backups
                                          << " killed after " << steps << " calls");
        ASSERT_LT(steps, 50);
        TempTree tree;
        MemoryFileSystem memory;
        FileSystem& disk = inMemory ? static_cast<FileSystem&>(memory) : RealFileSystem();
        const std::string folder = inMemory ? "/site/" : tree.Root() + "/";
        const std::string path = folder + "page.htm";
        const std::string backup = path + ".bak";
        if (inMemory) {
          ASSERT_TRUE(memory.AddFile(path, kOriginal));
          ASSERT_TRUE(backups != 2 || memory.AddFile(backup, kOlderBackup));
        } else {
          ASSERT_TRUE(disk.WriteNewFile(path, kOriginal, 0644));
          ASSERT_TRUE(backups != 2 || disk.WriteNewFile(backup, kOlderBackup, 0644));
        }

        FaultInjectingFileSystem files(disk);
        files.KillAfter(steps);
        std::unique_ptr<LockedFile> locked;
        if (files.LockForReplacement(path, locked) == FileError::None) {
          const ReplaceResult result = ReplaceFile(files, *locked, kOriginal, kNew, backups > 0);
          completed = result == ReplaceResult::Replaced && !files.Killed();
        }
        locked.reset();

        const std::optional<std::string> named = Contents(disk, path);
        ASSERT_TRUE(named == kOriginal || named == kNew) << named.value_or("(missing)");
        bool backupMade = false;
        for (const auto& call : files.Calls()) {
          backupMade |=
              (call.operation == Operation::RenameOver || call.operation == Operation::LinkNew) &&
              call.otherPath == backup && call.succeeded;
        }
        const std::optional<std::string> before =
            backups == 2 ? std::optional<std::string>(kOlderBackup) : std::nullopt;
        EXPECT_EQ(Contents(disk, backup),
                  backupMade ? std::optional<std::string>(kOriginal) : before);
        if (named == kNew && backups > 0) {
          EXPECT_TRUE(backupMade);
        }
        if (completed) {
          EXPECT_EQ(named, kNew);
          const std::vector<std::string> names =
              backups > 0 ? std::vector<std::string>{"page.htm", "page.htm.bak"}
                          : std::vector<std::string>{"page.htm"};
          EXPECT_EQ(Names(disk, folder), names);
        }
        // Whatever is left besides is a temporary file of this process.
        for (const std::string& name : Names(disk, folder)) {
          if (name != "page.htm" && name != "page.htm.bak") {
            EXPECT_EQ(shared::fs::TemporaryFileProcess(name), shared::fs::CurrentProcessId())
                << name;
          }
        }
      }
      // The whole replacement took: lock, write, a new link of the backup name that finds
      // it taken (or, in memory, no hard links), a look at it, a second name, its rename,
      // the exchange of the names and the removal of the temporary name (in memory: an
      // exchange refused and a rename instead); with the name free on disk: lock, write,
      // link, exchange, removal; without backups: lock, write, rename. A kill came after
      // each.
      const int expected = backups == 0 ? 3 : backups == 1 && !inMemory ? 5 : 8;
      EXPECT_EQ(steps - 1, expected);
    }
  }
}

TEST(ReplaceFileTest, TheBackupIsTheOriginalFileItselfAndTheNewFileKeepsItsOwnerAndBits) {
  TempTree tree;
  const std::string path = tree.Path("page.htm");
  ASSERT_TRUE(tree.Write("page.htm", std::string(kOriginal), 04750));
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(path.c_str(), 1234, 5678), 0);
    ASSERT_EQ(chmod(path.c_str(), 04750), 0);  // chown cleared the set-id bit
  }
  struct stat before {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  const std::string backup = path + ".bak";
  std::unique_ptr<LockedFile> locked = Lock(RealFileSystem(), path);
  ASSERT_TRUE(locked);
  EXPECT_EQ(ReplaceFile(RealFileSystem(), *locked, kOriginal, kNew, true), ReplaceResult::Replaced);
  struct stat after {};
  struct stat kept {};
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  ASSERT_EQ(stat(backup.c_str(), &kept), 0);
  EXPECT_EQ(kept.st_ino, before.st_ino);  // a hard link, not a copy
  EXPECT_EQ(after.st_mode & 07777, 04750u);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_EQ(tree.Read("page.htm"), kNew);
  EXPECT_EQ(tree.Read("page.htm.bak"), kOriginal);
}

TEST(ReplaceFileTest, AFileReachedThroughSymbolicLinksIsReplacedWhereTheyLead) {
  // A page listed through a link (relative, absolute, a chain, into another folder): the
  // file itself gets the new text and its backup beside it; every link stays a link.
  struct Case {
    std::string listed;
    std::string real;
    std::vector<std::pair<std::string, std::string>> links;  // name, target ("@/": absolute)
  };
  const Case cases[] = {
      {"a.htm", "z.htm", {{"a.htm", "z.htm"}}},
      {"a.htm", "sub/z.htm", {{"a.htm", "@/sub/z.htm"}}},
      {"a.htm", "sub/z.htm", {{"a.htm", "b.htm"}, {"b.htm", "sub/c.htm"}, {"sub/c.htm", "z.htm"}}},
      {"sub/a.htm", "z.htm", {{"sub/a.htm", "../z.htm"}}},
  };
  for (const Case& c : cases) {
    TempTree tree;
    const std::string& real = c.real;
    SCOPED_TRACE(real + " via " + c.listed);
    ASSERT_TRUE(tree.MakeFolder("sub"));
    ASSERT_TRUE(tree.Write(real, std::string(kOriginal)));
    for (const auto& [name, target] : c.links) {
      const std::string to = target.rfind("@/", 0) == 0 ? tree.Path(target.substr(2)) : target;
      ASSERT_TRUE(tree.Link(name, to));
    }
    std::unique_ptr<LockedFile> locked = Lock(RealFileSystem(), tree.Path(c.listed));
    ASSERT_TRUE(locked);
    // The name locked is the file's own (its folders as the links name them).
    struct stat own {};
    struct stat file {};
    ASSERT_EQ(lstat(locked->Name().c_str(), &own), 0);
    ASSERT_EQ(lstat(tree.Path(real).c_str(), &file), 0);
    EXPECT_TRUE(S_ISREG(own.st_mode));
    EXPECT_EQ(own.st_ino, file.st_ino);
    EXPECT_EQ(ReplaceFile(RealFileSystem(), *locked, kOriginal, kNew, true),
              ReplaceResult::Replaced);
    locked.reset();
    EXPECT_EQ(tree.Read(real), kNew);
    EXPECT_EQ(tree.Read(real + ".bak"), kOriginal);
    EXPECT_FALSE(tree.Exists(c.listed + ".bak"));
    for (const auto& [name, target] : c.links) {
      struct stat st {};
      ASSERT_EQ(lstat(tree.Path(name).c_str(), &st), 0) << name;
      EXPECT_TRUE(S_ISLNK(st.st_mode)) << name;
    }
    EXPECT_EQ(tree.Read(c.listed), kNew);
  }
}

TEST(ReplaceFileTest, ABackupNameThatLeadsToThePageItselfEndsAsTheOriginalOfItsOwn) {
  // The backup name already leads to the page: as a second name of it (a run killed after
  // making the backup), or as a symbolic link to it (relative, absolute). Afterwards the
  // page holds the new text, the backup is a file of its own with the original, and
  // nothing else is left in the folder.
  enum class Kind { HardLink, RelativeLink, AbsoluteLink };
  for (const Kind kind : {Kind::HardLink, Kind::RelativeLink, Kind::AbsoluteLink}) {
    SCOPED_TRACE(static_cast<int>(kind));
    TempTree tree;
    const std::string path = tree.Path("page.htm");
    const std::string backup = path + ".bak";
    ASSERT_TRUE(tree.Write("page.htm", std::string(kOriginal)));
    switch (kind) {
      case Kind::HardLink:
        ASSERT_EQ(link(path.c_str(), backup.c_str()), 0);
        break;
      case Kind::RelativeLink:
        ASSERT_TRUE(tree.Link("page.htm.bak", "page.htm"));
        break;
      case Kind::AbsoluteLink:
        ASSERT_TRUE(tree.Link("page.htm.bak", path));
        break;
    }
    std::unique_ptr<LockedFile> locked = Lock(RealFileSystem(), path);
    ASSERT_TRUE(locked);
    EXPECT_EQ(ReplaceFile(RealFileSystem(), *locked, kOriginal, kNew, true),
              ReplaceResult::Replaced);
    locked.reset();
    struct stat kept {};
    ASSERT_EQ(lstat(backup.c_str(), &kept), 0);
    EXPECT_TRUE(S_ISREG(kept.st_mode));
    EXPECT_EQ(tree.Read("page.htm"), kNew);
    EXPECT_EQ(tree.Read("page.htm.bak"), kOriginal);
    EXPECT_EQ(Names(RealFileSystem(), tree.Root()),
              (std::vector<std::string>{"page.htm", "page.htm.bak"}));
  }
}

TEST(ReplaceFileTest, ALinkThatLeadsNowhereOrInALoopIsNotLocked) {
  TempTree tree;
  ASSERT_TRUE(tree.Link("gone.htm", "missing.htm"));
  ASSERT_TRUE(tree.Link("one.htm", "two.htm"));
  ASSERT_TRUE(tree.Link("two.htm", "one.htm"));
  std::unique_ptr<LockedFile> locked;
  EXPECT_EQ(RealFileSystem().LockForReplacement(tree.Path("gone.htm"), locked),
            FileError::NotFound);
  EXPECT_EQ(RealFileSystem().LockForReplacement(tree.Path("one.htm"), locked), FileError::Refused);
  EXPECT_FALSE(locked);
}

TEST(ReplaceFileTest, TheFirstWriteInAFolderRemovesExactlyTheLeftoversOfEndedRuns) {
  TempTree tree;
  const std::string ended = std::to_string(EndedProcess());
  const std::string own = std::to_string(shared::fs::CurrentProcessId());
  const std::vector<std::string> left = {".hrefwise-" + ended + "-3.tmp",
                                         ".hrefwise-" + ended + "-0.tmp"};
  const std::vector<std::string> kept = {
      ".hrefwise-" + own + "-999.tmp",      // this process, still running
      ".hrefwise-1-7.tmp",                  // a process that runs (init)
      ".hrefwise-0" + ended + "-3.tmp",     // not exactly the form: a leading zero
      ".hrefwise-" + ended + "-3.tmp.htm",  // another name
      ".hrefwise-" + ended + ".tmp",        // no serial
      ".hrefwise--" + ended + "-3.tmp",     // a sign
  };
  for (const std::string& name : left) {
    ASSERT_TRUE(tree.Write(name, "left by a killed run"));
  }
  for (const std::string& name : kept) {
    ASSERT_TRUE(tree.Write(name, "not ours to remove"));
  }
  ASSERT_TRUE(tree.MakeFolder("sub/.hrefwise-" + ended + "-5.tmp"));  // a folder stays
  // Each page has a link to repair: only a write in a folder cleans it.
  constexpr std::string_view kLinkingPage = "<a href=\"x.htm\">x</a>";
  ASSERT_TRUE(tree.Write("sub/page.htm", std::string(kLinkingPage)));
  ASSERT_TRUE(tree.Write("page.htm", std::string(kLinkingPage)));
  scan::LinkTable table;
  for (std::int32_t i = 0; i < 2; ++i) {
    testing::AddAt(table, kLinkingPage, testing::Width::Narrow, i, {"<a", "\"x.htm\"", 1},
                   "b.htm");
    scan::RecordScannedFile(table, i, shared::hash::FingerprintOf(kLinkingPage));
  }
  ProcessingObserver observer;
  const ProcessingResult result =
      ProcessFiles(RealFileSystem(), {tree.Path("page.htm"), tree.Path("sub/page.htm")}, {}, table,
                   DeletionOptions{}, observer);
  EXPECT_EQ(result.outcomes,
            (std::vector<FileOutcome>{FileOutcome::Rewritten, FileOutcome::Rewritten}));
  for (const std::string& name : left) {
    EXPECT_FALSE(tree.Exists(name)) << name;
  }
  for (const std::string& name : kept) {
    EXPECT_TRUE(tree.Exists(name)) << name;
  }
  EXPECT_TRUE(tree.Exists("sub/.hrefwise-" + ended + "-5.tmp"));
}

TEST(ReplaceFileTest, TemporaryNamesAreOfTheOneFormAndNeverRepeat) {
  const std::string first = shared::fs::NextTemporaryName("/a/");
  const std::string second = shared::fs::NextTemporaryName("/a/");
  EXPECT_NE(first, second);
  EXPECT_EQ(first.rfind("/a/.hrefwise-" + std::to_string(shared::fs::CurrentProcessId()) + "-", 0),
            0u);
  EXPECT_EQ(shared::fs::TemporaryFileProcess(first.substr(3)), shared::fs::CurrentProcessId());
  EXPECT_EQ(shared::fs::TemporaryFileProcess(".hrefwise-12-0.tmp"), 12);
  for (const char* other : {".hrefwise-12-.tmp", ".hrefwise--0.tmp", ".hrefwise-1x-0.tmp",
                            ".hrefwise-12-00.tmp", "hrefwise-12-0.tmp", ".hrefwise-12-0.tmp~"}) {
    EXPECT_EQ(shared::fs::TemporaryFileProcess(other), std::nullopt) << other;
  }
}

}  // namespace
}  // namespace hrefwise::rewrite
