/*
 * Runs one program by fork and exec with its standard output and error sent to two temporary
 * files, waits for it, then reads the files back and deletes them. Because the output goes to
 * files rather than pipes, the parent can simply wait: a child that writes a lot does not block on
 * a full pipe.
 */
#include "tests/install/process_runner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace install_test {

namespace {

std::string ReadAndRemove(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(path.c_str());
  return text;
}

std::string MakeCaptureFile() {
  char name[] = "/tmp/hrefwise-install-capture-XXXXXX";
  const int fd = mkstemp(name);
  if (fd >= 0)
    close(fd);
  return name;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         const std::string& workDir) {
  ProcessResult result;
  if (argv.empty())
    return result;
  const std::string outPath = MakeCaptureFile();
  const std::string errPath = MakeCaptureFile();

  // Everything the child needs is prepared before the fork.
  std::vector<char*> args;
  // The pointers refer to argv's own strings, and execvp needs the closing null.
  for (const std::string& arg : argv)
    args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> envCopy = env;

  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open(outPath.c_str(), O_WRONLY | O_TRUNC);
    const int err = open(errPath.c_str(), O_WRONLY | O_TRUNC);
    const int in = open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
      _exit(126);
    if (!workDir.empty() && chdir(workDir.c_str()) != 0)
      _exit(126);
    // This must come before execvp, which searches the PATH of the current environment; putenv
    // keeps the pointer it gets, so envCopy has to live until then.
    clearenv();
    for (std::string& entry : envCopy)
      putenv(entry.data());
    execvp(args[0], args.data());
    // Descriptor 2 is already redirected, so this message ends up in result.err.
    std::perror(args[0]);
    _exit(127);
  }
  if (pid > 0) {
    int status = 0;
    pid_t waited;
    do {
      waited = waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    // A program killed by a signal fails WIFEXITED and keeps exitCode at -1.
    if (waited == pid && WIFEXITED(status))
      result.exitCode = WEXITSTATUS(status);
  }
  result.out = ReadAndRemove(outPath);
  result.err = ReadAndRemove(errPath);
  return result;
}

}  // namespace install_test
