// Which temporary files a later run removes: those of processes that have ended, and those
// made before the process that now runs under their number started (systems give the
// numbers of ended processes again); never one a running process may still be writing.
#include "shared/fs/temporary_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "shared/fs/ended_process.h"
#include "shared/fs/process.h"
#include "shared/fs/temp_tree.h"

namespace shared::fs {
namespace {

std::string TemporaryName(std::int64_t pid, int serial) {
  return ".hrefwise-" + std::to_string(pid) + "-" + std::to_string(serial) + ".tmp";
}

// Long enough for a file made before it to count as older than a process started after it
// (the check allows two seconds for steps of the clock).
void WaitPastTheClockSlack() {
  std::this_thread::sleep_for(std::chrono::milliseconds(2300));
}

TEST(TemporaryFilesTest, TheFilesOfEndedProcessesGoAndThoseOfRunningOnesStay) {
  TempTree tree;
  const std::int64_t ended = EndedProcess();
  ASSERT_GT(ended, 0);
  const std::int64_t own = CurrentProcessId();
  ASSERT_TRUE(tree.Write(TemporaryName(ended, 0), "left by a killed run"));
  ASSERT_TRUE(tree.Write(TemporaryName(own, 0), "being written"));
  RemoveLeftoverTemporaryFiles(RealFileSystem(), tree.Root() + kNativeSeparators[0]);
  EXPECT_FALSE(tree.Exists(TemporaryName(ended, 0)));
  EXPECT_TRUE(tree.Exists(TemporaryName(own, 0)));
  EXPECT_FALSE(RealFileSystem().TemporaryFileLeftOver(tree.Path(TemporaryName(own, 0)), own));
  // A name that is not there has no age to tell.
  EXPECT_FALSE(RealFileSystem().TemporaryFileLeftOver(tree.Path(TemporaryName(own, 1)), own));
}

#ifdef _WIN32

// Windows gives numbers again soon (a fresh Wine prefix gives every first process the same
// one): a file made before the process of its number started is an earlier process's. The
// file's times are set back, as an earlier run's would be.
TEST(TemporaryFilesTest, AFileMadeBeforeTheProcessOfItsNumberStartedGoes) {
  TempTree tree;
  const std::int64_t own = CurrentProcessId();
  ASSERT_TRUE(tree.Write(TemporaryName(own, 0), "left by an earlier process of this number"));
  ASSERT_TRUE(tree.Write(TemporaryName(own, 1), "being written"));
  {
    const std::string narrow = tree.Path(TemporaryName(own, 0));  // ASCII only
    const std::wstring path(narrow.begin(), narrow.end());
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER value{};
    value.LowPart = now.dwLowDateTime;
    value.HighPart = now.dwHighDateTime;
    value.QuadPart -= 36'000'000'000ULL;  // an hour
    FILETIME earlier{value.LowPart, value.HighPart};
    EXPECT_NE(SetFileTime(file, &earlier, nullptr, &earlier), 0);
    CloseHandle(file);
  }
  EXPECT_TRUE(RealFileSystem().TemporaryFileLeftOver(tree.Path(TemporaryName(own, 0)), own));
  EXPECT_FALSE(RealFileSystem().TemporaryFileLeftOver(tree.Path(TemporaryName(own, 1)), own));
  RemoveLeftoverTemporaryFiles(RealFileSystem(), tree.Root() + kNativeSeparators[0]);
  EXPECT_FALSE(tree.Exists(TemporaryName(own, 0)));
  EXPECT_TRUE(tree.Exists(TemporaryName(own, 1)));
}

#else

// A child process given the number `pid` of an ended one (ns_last_pid, which root may set
// for the next process made), waiting until it is killed; -1 where that cannot be had.
pid_t ChildWithNumber(pid_t pid) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    const int fd = open("/proc/sys/kernel/ns_last_pid", O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
      return -1;
    }
    const std::string last = std::to_string(pid - 1);
    const bool set = write(fd, last.data(), last.size()) == static_cast<ssize_t>(last.size());
    close(fd);
    if (!set) {
      return -1;
    }
    const pid_t child = fork();
    if (child == 0) {
      pause();
      _exit(0);
    }
    if (child == pid) {
      return child;
    }
    if (child > 0) {  // another process took the number first
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
    }
  }
  return -1;
}

// A number given again: the files made before its process started go, also when a process
// of its number runs; a file made since stays, and so does a second name made since of an
// older file (a running replacement's backup on its way, which has the file's times but
// the name's own status change).
TEST(TemporaryFilesTest, AFileMadeBeforeTheProcessOfItsNumberStartedGoes) {
  TempTree tree;
  const auto ended = static_cast<pid_t>(EndedProcess());
  ASSERT_GT(ended, 1);
  ASSERT_TRUE(tree.Write(TemporaryName(ended, 0), "left by the ended process"));
  ASSERT_TRUE(tree.Write("page.htm", "a page older than the process"));
  WaitPastTheClockSlack();
  const pid_t child = ChildWithNumber(ended);
  if (child < 0) {
    GTEST_SKIP() << "a process number cannot be given again here (needs root)";
  }
  ASSERT_TRUE(tree.Write(TemporaryName(ended, 1), "made by the running process"));
  ASSERT_EQ(link(tree.Path("page.htm").c_str(), tree.Path(TemporaryName(ended, 2)).c_str()), 0);
  FileSystem& files = RealFileSystem();
  EXPECT_FALSE(files.TemporaryFileLeftOver(tree.Path(TemporaryName(ended, 1)), ended));
  EXPECT_FALSE(files.TemporaryFileLeftOver(tree.Path(TemporaryName(ended, 2)), ended));
  EXPECT_TRUE(files.TemporaryFileLeftOver(tree.Path(TemporaryName(ended, 0)), ended));
  RemoveLeftoverTemporaryFiles(files, tree.Root() + kNativeSeparators[0]);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_FALSE(tree.Exists(TemporaryName(ended, 0)));
  EXPECT_TRUE(tree.Exists(TemporaryName(ended, 1)));
  EXPECT_TRUE(tree.Exists(TemporaryName(ended, 2)));
}

// The start of a running process against file times: a time well before it is older, a
// time since is not, and a number no process has tells nothing.
TEST(TemporaryFilesTest, AProcessStartIsToldAgainstFileTimes) {
  const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  const pid_t child = fork();
  if (child == 0) {
    pause();
    _exit(0);
  }
  ASSERT_GT(child, 0);
  constexpr std::int64_t kMinute = 60'000'000'000;
  EXPECT_TRUE(ProcessStartedAfter(child, now - kMinute));
  EXPECT_FALSE(ProcessStartedAfter(child, now));
  EXPECT_FALSE(ProcessStartedAfter(child, now + kMinute));
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_FALSE(ProcessStartedAfter(child, now - kMinute));
  EXPECT_FALSE(ProcessStartedAfter(0, now - kMinute));
  EXPECT_FALSE(ProcessStartedAfter(-1, now - kMinute));
}

#endif

}  // namespace
}  // namespace shared::fs
