// Real folder trees in a fresh temporary folder, for tests of several folders.
//
// The tree is removed with everything in it when the TempTree goes, however deep it is
// (removal works relative to open folders, so paths past the system's limit are fine).
// Failures to set a fixture up are reported by an empty result, never thrown.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace shared::fs {

class TempTree {
 public:
  TempTree();
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  // The absolute path of the tree's root (no trailing '/'); empty if it could not be made.
  const std::string& Root() const { return root_; }
  // Root() + "/" + relative ('/' in `relative` standing for the native separator).
  std::string Path(const std::string& relative) const;
  // The reverse: a path below the root, relative to it, with '/' between its names.
  std::string Relative(const std::string& path) const;

  // Each of these works on a path relative to the root and tells whether it succeeded.
  bool MakeFolder(const std::string& relative) const;  // with missing parents
  bool Write(const std::string& relative, const std::string& bytes,
             std::uint32_t mode = 0644) const;  // makes missing parents, replaces a file
  bool Link(const std::string& relative, const std::string& target) const;  // symbolic
  // Write, for a name beside one that differs from it only in letter case: a file of its
  // own, where Windows' lookups would find the other. Under Wine it is made on the Unix
  // side; on Windows itself, whose folders hold no such names, nothing is made (false).
  bool WriteNamesake(const std::string& relative, const std::string& bytes) const;
  // Under Wine, the Unix permission bits of the file at `path` (anywhere), as the Unix side
  // has them; std::nullopt elsewhere.
  static std::optional<std::uint32_t> WineUnixMode(const std::string& path);
  // The contents of a file, or nullopt when it cannot be read.
  std::optional<std::string> Read(const std::string& relative) const;
  bool Exists(const std::string& relative) const;  // without following a final link

  // Makes `depth` nested folders named `name` below `relative` (which must exist) and
  // returns the path of the deepest one, relative to the root; nullopt on failure.
  std::optional<std::string> MakeChain(const std::string& relative, int depth,
                                       const std::string& name) const;

 private:
  std::string root_;
};

// Removes `path` and everything below it without following symbolic links; true when
// nothing is left.
bool RemoveTree(const std::string& path);

}  // namespace shared::fs
