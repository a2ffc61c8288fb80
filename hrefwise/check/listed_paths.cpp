#include "hrefwise/check/listed_paths.h"

namespace hrefwise::check {

void FindListed(const setup::FileList& files, std::string_view path, std::int32_t& listed,
                std::int32_t& caseListed) {
  listed = -1;
  caseListed = -1;
  const int found = files.FindInFileList(path, files.Count());
  if (found < 0) {
    return;
  }
  if (files.Entry(static_cast<std::size_t>(found)) == path) {
    listed = found;
  } else {
    caseListed = found;
  }
}

}  // namespace hrefwise::check
