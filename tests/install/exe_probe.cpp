// Prints the path the kernel reports for the running program (/proc/self/exe), which is
// how the programs find their own folder. The install test starts it through links.
#include <unistd.h>

#include <cstdio>
#include <string>

int main() {
  std::string path(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length < 0 || static_cast<size_t>(length) >= path.size()) {
    std::perror("readlink /proc/self/exe");
    return 1;
  }
  path.resize(static_cast<size_t>(length));
  std::printf("%s\n", path.c_str());
  return 0;
}
