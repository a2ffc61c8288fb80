// Runs hrefwise-cli scan, hrefwise-cli fix and reverto-cli on a chain of DEPTH nested
// folders (default 20,000, named "d") with a small page every FILE_EVERY levels (default
// 1,000: 21 pages from the top down), and prints each program's wall time and peak
// resident memory. The programs are taken from BUILD_DIR (Hrefwise/ and Reverto/), so
// that two builds can be compared on the same tree:
//   depth_bench BUILD_DIR [DEPTH] [FILE_EVERY]
// The tree is made and removed through open folders (its paths are far past PATH_MAX).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr char kPage[] =
    "<html><body><a href=\"missing.htm\">gone</a> <a href=\"p.htm\">self</a></body></html>\n";

bool WritePage(int folder) {
  const int fd = openat(folder, "p.htm", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    return false;
  }
  const bool ok = write(fd, kPage, sizeof kPage - 1) == static_cast<ssize_t>(sizeof kPage - 1);
  return close(fd) == 0 && ok;
}

// root/d/d/...: DEPTH folders below root, a page in root and every FILE_EVERY levels.
bool MakeTree(const std::string& root, int depth, int every) {
  int fd = open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  for (int level = 0; fd >= 0; ++level) {
    if (level % every == 0 && !WritePage(fd)) {
      break;
    }
    if (level == depth) {
      close(fd);
      return true;
    }
    if (mkdirat(fd, "d", 0755) != 0) {
      break;
    }
    const int next = openat(fd, "d", O_PATH | O_DIRECTORY | O_CLOEXEC);
    close(fd);
    fd = next;
  }
  if (fd >= 0) {
    close(fd);
  }
  return false;
}

// Removes every file of the open folder `fd` but its subfolder "d".
void EmptyFiles(int fd) {
  const int listing = openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = listing < 0 ? nullptr : fdopendir(listing);
  if (dir == nullptr) {
    return;
  }
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != ".." && name != "d") {
      names.push_back(name);
    }
  }
  closedir(dir);
  for (const std::string& name : names) {
    unlinkat(fd, name.c_str(), 0);
  }
}

// Goes down the chain, then removes it from the bottom up, one folder open at a time.
void RemoveTree(const std::string& root) {
  int fd = open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  int levels = 0;
  for (;;) {
    const int next = openat(fd, "d", O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) {
      break;
    }
    close(fd);
    fd = next;
    ++levels;
  }
  for (; levels > 0; --levels) {
    EmptyFiles(fd);
    const int up = openat(fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    close(fd);
    fd = up;
    unlinkat(fd, "d", AT_REMOVEDIR);
  }
  EmptyFiles(fd);
  close(fd);
  rmdir(root.c_str());
}

struct Measured {
  int status = -1;
  double seconds = 0;
  long peakKilobytes = 0;
};

Measured Run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& arg : args) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execv(argv[0], argv.data());
    _exit(127);
  }
  Measured measured;
  int status = 0;
  rusage usage{};
  if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
    measured.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    measured.peakKilobytes = usage.ru_maxrss;
  }
  measured.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return measured;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: depth_bench BUILD_DIR [DEPTH] [FILE_EVERY]\n");
    return 2;
  }
  const std::string build = argv[1];
  const int depth = argc > 2 ? std::atoi(argv[2]) : 20000;
  const int every = argc > 3 ? std::atoi(argv[3]) : 1000;
  if (depth < 0 || every < 1) {
    std::fprintf(stderr, "depth_bench: DEPTH must be 0 or more, FILE_EVERY 1 or more\n");
    return 2;
  }
  char pattern[] = "/tmp/depth_bench_XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    std::perror("depth_bench: mkdtemp");
    return 1;
  }
  const std::string root = pattern;
  if (!MakeTree(root, depth, every)) {
    std::perror("depth_bench: making the tree");
    RemoveTree(root);
    return 1;
  }
  const std::string cli = build + "/Hrefwise/hrefwise-cli";
  const std::string reverto = build + "/Reverto/reverto-cli";
  struct Step {
    const char* name;
    std::vector<std::string> args;
  };
  const Step steps[] = {
      {"hrefwise-cli scan", {cli, "scan", "--quiet", root}},
      {"hrefwise-cli fix", {cli, "fix", "--quiet", root}},
      {"reverto-cli", {reverto, root}},
  };
  std::printf("%d nested folders, a page every %d levels (%d pages)\n", depth, every,
              depth / every + 1);
  for (const Step& step : steps) {
    const Measured m = Run(step.args);
    std::printf("%-18s exit %3d  %9.3f s  %9ld KB peak\n", step.name, m.status, m.seconds,
                m.peakKilobytes);
    std::fflush(stdout);
  }
  RemoveTree(root);
  return 0;
}
