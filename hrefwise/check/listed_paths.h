// The listed file a path leads to, with letter case or without regard to ASCII letter
// case: one lookup in the file list's own index, which takes two paths that differ only
// in letter case for one entry (its duplicate rule).
#pragma once

#include <cstdint>
#include <string_view>

#include "hrefwise/setup/file_list.h"

namespace hrefwise::check {

// The listed file at exactly `path` (`listed`), else the one listed there without regard
// to letter case (`caseListed`); -1 for none. `path` is absolute and normal.
void FindListed(const setup::FileList& files, std::string_view path, std::int32_t& listed,
                std::int32_t& caseListed);

}  // namespace hrefwise::check
