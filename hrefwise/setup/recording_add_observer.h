// An AddObserver for tests: records what an add reported, and answers StopRequested from
// a script.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "hrefwise/setup/file_list.h"

namespace hrefwise::setup {

// Records what the add reported; answers StopRequested from a script (true at the
// given 1-based call).
class RecordingObserver : public AddObserver {
 public:
  int stopAtCall = 0;
  int calls = 0;
  std::vector<std::size_t> filesAdded;
  struct Block {
    std::size_t first, count;
    std::string lastKept;
  };
  std::vector<Block> blocks;
  std::vector<std::string> unlisted;
  std::vector<std::pair<std::string, std::size_t>> sameFiles;  // left out, listed entry

  bool StopRequested() override { return ++calls == stopAtCall; }
  void FileAdded(std::size_t index) override { filesAdded.push_back(index); }
  void FolderBlockAdded(std::size_t first, std::size_t count,
                        const std::string& lastKept) override {
    blocks.push_back({first, count, lastKept});
  }
  void FolderNotListed(const std::string& path) override { unlisted.push_back(path); }
  void SameFileLeftOut(const std::string& path, std::size_t listed) override {
    sameFiles.emplace_back(path, listed);
  }
};

}  // namespace hrefwise::setup
