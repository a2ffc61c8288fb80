#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include "shared/fs/process.h"

namespace shared::fs {
namespace {

// Steps of the clock smaller than this, between a file's making and the look at it, never
// make a running process's file look older than the process.
constexpr std::int64_t kClockSlackNanoseconds = 2'000'000'000;
// A process running longer than this (over a century) is not told: its start in
// nanoseconds would not fit.
constexpr std::uint64_t kMaxSeconds = 4'000'000'000;

// The start of a small file of /proc, read whole; empty where it cannot be read.
std::string ReadProcFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return {};
  }
  std::string text(4096, '\0');
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t got = read(fd, text.data() + done, text.size() - done);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      break;
    }
    done += static_cast<std::size_t>(got);
  }
  close(fd);
  text.resize(done);
  return text;
}

// The decimal number at the start of `text`, which must end there or at white space.
std::optional<std::uint64_t> NumberAt(const char* text) {
  char* end = nullptr;
  errno = 0;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (end == text || errno != 0 || (*end != '\0' && *end != ' ' && *end != '\n')) {
    return std::nullopt;
  }
  return value;
}

// When the system started, in nanoseconds since 1970 on the clock as it stands now: the
// clock's time less the time since the start (which counts time asleep too, as the start
// times of processes do).
std::optional<std::int64_t> BootTime() {
  timespec now{};
  timespec sinceBoot{};
  if (clock_gettime(CLOCK_REALTIME, &now) != 0 || clock_gettime(CLOCK_BOOTTIME, &sinceBoot) != 0) {
    return std::nullopt;
  }
  return (static_cast<std::int64_t>(now.tv_sec) - sinceBoot.tv_sec) * 1'000'000'000 +
         (now.tv_nsec - sinceBoot.tv_nsec);
}

// When the process `pid` started, in clock ticks after the system's start: the 22nd field
// of /proc/<pid>/stat, counted after the name in parentheses (which may hold anything,
// spaces and parentheses too, so its last ')' ends it).
std::optional<std::uint64_t> StartTicks(std::int64_t pid) {
  const std::string stat = ReadProcFile("/proc/" + std::to_string(pid) + "/stat");
  std::size_t at = stat.rfind(')');
  if (at == std::string::npos) {
    return std::nullopt;
  }
  // Fields 3 to 21 come before it, each after one space.
  for (int field = 3; field <= 22; ++field) {
    at = stat.find(' ', at + 1);
    if (at == std::string::npos) {
      return std::nullopt;
    }
  }
  return NumberAt(stat.c_str() + at + 1);
}

}  // namespace

std::int64_t CurrentProcessId() {
  return static_cast<std::int64_t>(getpid());
}

bool ProcessHasEnded(std::int64_t pid) {
  if (pid <= 0 || static_cast<pid_t>(pid) != pid) {
    return false;  // 0 and negative numbers name groups of processes, not one
  }
  return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

bool ProcessStartedAfter(std::int64_t pid, std::int64_t fileTime) {
  if (pid <= 0 || static_cast<pid_t>(pid) != pid) {
    return false;
  }
  const long ticksPerSecond = sysconf(_SC_CLK_TCK);
  const std::optional<std::uint64_t> ticks = StartTicks(pid);
  const std::optional<std::int64_t> boot = BootTime();
  if (ticksPerSecond <= 0 || !ticks || !boot) {
    return false;
  }
  // Cut down to whole ticks, so never later than the real start.
  const auto perSecond = static_cast<std::uint64_t>(ticksPerSecond);
  const std::uint64_t seconds = *ticks / perSecond;
  if (seconds > kMaxSeconds) {
    return false;
  }
  const auto sinceBoot = static_cast<std::int64_t>(seconds * 1'000'000'000 +
                                                   *ticks % perSecond * 1'000'000'000 / perSecond);
  return fileTime < *boot + sinceBoot - kClockSlackNanoseconds;
}

}  // namespace shared::fs
