// Whole folder trees as a test reads and writes them: every file by its path relative to
// the root ('/' between the names), with its bytes.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace test_support {

using FileTree = std::map<std::string, std::string>;  // relative path -> bytes

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

inline FileTree ReadFileTree(const std::filesystem::path& root) {
  FileTree tree;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) {
      tree[std::filesystem::relative(entry.path(), root).generic_string()] =
          ReadWholeFile(entry.path());
    }
  }
  return tree;
}

// Replaces whatever is at `root` by exactly the tree.
inline void WriteFileTree(const std::filesystem::path& root, const FileTree& tree) {
  std::filesystem::remove_all(root);
  for (const auto& [name, bytes] : tree) {
    std::filesystem::create_directories((root / name).parent_path());
    std::ofstream(root / name, std::ios::binary) << bytes;
  }
}

}  // namespace test_support
