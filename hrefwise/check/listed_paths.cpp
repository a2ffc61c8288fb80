#include "hrefwise/check/listed_paths.h"

#include <string>

#include "shared/text/code_page.h"
#include "shared/text/wide_text.h"

namespace hrefwise::check {

void FindListed(const setup::FileList& files, std::string_view path, std::int32_t& listed,
                std::int32_t& caseListed) {
  listed = -1;
  caseListed = -1;
  int found = files.FindInFileList(path, files.Count());
  // Bytes that are no UTF-8 and lead nowhere as they stand are read as Windows-1252, as
  // the scan reads them (and a browser reads a page that names no other character set).
  std::string reading;
  if (found < 0 && !shared::text::IsNameUtf8(path)) {
    shared::text::AppendCodePageAsUtf8(path, reading);
    found = files.FindInFileList(reading, files.Count());
    path = reading;
  }
  if (found < 0) {
    return;
  }
  if (files.Entry(static_cast<std::size_t>(found)) == path) {
    listed = found;
    return;
  }
  // The list may hold several paths that differ in letter case alone (a case-sensitive
  // disk holds "FAQ.html" beside "faq.html"): the first of them is found, and one of the
  // others may be the exact one.
  for (const std::size_t index : files.EntriesNamed(path)) {
    if (files.Entry(index) == path) {
      listed = static_cast<std::int32_t>(index);
      return;
    }
  }
  caseListed = found;
}

}  // namespace hrefwise::check
