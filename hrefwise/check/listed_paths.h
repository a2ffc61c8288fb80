// The listed files by path, looked up with letter case and without regard to ASCII
// letter case (as the file list's duplicate rule compares) in one probe: a flat table of
// the files' indexes by a digest of their paths with A-Z folded, made once and then only
// read, by every resolver at once.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "hrefwise/setup/file_list.h"

namespace hrefwise::check {

// A 64-bit digest of `text` with ASCII A-Z taken as a-z.
std::uint64_t FoldedDigest(std::string_view text);

class ListedPaths {
 public:
  explicit ListedPaths(const setup::FileList& files);

  // The first listed file at exactly `path` (`listed`), else the first listed without
  // regard to letter case (`caseListed`); -1 for none.
  void FindListed(std::string_view path, std::int32_t& listed, std::int32_t& caseListed) const;

 private:
  const setup::FileList& files_;
  std::vector<std::uint64_t> digests_;  // by file index
  // Open addressing, linear probes: a file index + 1, 0 for an empty slot. The files go
  // in in list order, so the first of equal paths is met first.
  std::vector<std::uint32_t> slots_;
};

}  // namespace hrefwise::check
