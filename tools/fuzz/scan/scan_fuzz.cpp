// Runs the whole scan over arbitrary bytes: the bytes are a page, a script and a style
// sheet of a small site in memory (as they stand, and once more as a UTF-16 page), with
// the search options taken from the first byte. Besides the sanitizers it checks what
// the rewriter and the results page build on: every record names a listed file, and its
// value lies inside that file's searchable text, and its kind fits the bytes there. The
// scan runs once more with the modern links on, and every file is rewritten from each
// table with both choices for the modern links that stay broken. The indexed tag search
// is compared with the plain one on the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "hrefwise/rewrite/byte_sink.h"
#include "hrefwise/rewrite/deletion_options.h"
#include "hrefwise/rewrite/rewrite_document.h"
#include "hrefwise/scan/document_index.h"
#include "hrefwise/scan/link_table.h"
#include "hrefwise/scan/modern_places.h"
#include "hrefwise/scan/scan_driver.h"
#include "hrefwise/scan/scan_options.h"
#include "hrefwise/setup/file_list.h"
#include "shared/fs/memory_file_system.h"
#include "shared/text/document_search.h"
#include "tools/fuzz/scan_fuzz_support.h"

namespace {

using namespace hrefwise;
using fuzz::Check;

void CompareTagSearches(const std::string& bytes) {
  const auto document = shared::text::DocumentFromBytes(bytes);
  if (!document) {
    return;
  }
  const scan::DocumentIndex index(*document);
  const std::int64_t end = static_cast<std::int64_t>(document->bytes.size()) + 1;
  for (std::string_view keyword : {"", "A", "SCRIPT", "/SCRIPT", "!--"}) {
    for (std::int64_t p = -1; p <= end; p += 1 + p / 64) {
      Check(index.FindTag(keyword, p) == shared::text::FindTag(*document, keyword, p),
            "the indexed tag search finds what the plain one finds");
    }
  }
}

void CheckScan(const setup::FileList& files, shared::fs::MemoryFileSystem& fs,
               const scan::ScanOptions& options, std::span<const std::string> paths,
               std::span<const std::string> contents);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const scan::ScanOptions options = fuzz::ScanOptionsOf(data[0]);
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string wide = fuzz::Utf16(bytes, false);

  shared::fs::MemoryFileSystem fs;
  // Files of the same name in other folders, so that the namesake ranking and the votes
  // of a page's links are run through as well.
  const std::string paths[] = {"/site/index.htm", "/site/wide.htm",    "/site/menu.js",
                               "/site/style.css", "/site/img/a.gif",   "/site/sub/b.htm",
                               "/site/sub/a.gif", "/site/a/index.htm", "/site/a/sub/b.htm"};
  const std::string contents[] = {
      bytes,    wide,
      bytes,    bytes,
      "GIF89a", "<!-- saved from url=(0023)http://www.example.com/ --><a href=../index.htm>",
      "GIF89a", "<a href=\"b.htm?x#y\"><img src=./a.gif><a href=index.htm><a href=sub/b.htm>",
      bytes};
  setup::FileList files;
  for (std::size_t i = 0; i < std::size(paths); ++i) {
    fs.AddFile(paths[i], contents[i]);
    files.Append(paths[i]);
  }
  // The options as the first byte gives them, and once more with the modern links on.
  for (const bool modern : {false, true}) {
    scan::ScanOptions scanned = options;
    scanned.modernLinks = modern;
    CheckScan(files, fs, scanned, paths, contents);
  }
  CompareTagSearches(bytes);
  CompareTagSearches(wide);
  return 0;
}

namespace {

void CheckScan(const setup::FileList& files, shared::fs::MemoryFileSystem& fs,
               const scan::ScanOptions& options, std::span<const std::string> paths,
               std::span<const std::string> contents) {
  scan::LinkTable table;
  fuzz::QuietObserver observer;
  const scan::ScanContext context{files,    table, options,
                                  observer, fs,    shared::text::PathStyle::Posix};
  Check(scan::RunScan(context) == scan::ScanOutcome::Done, "the scan runs to its end");

  for (const scan::LinkRecord& record : table.records()) {
    Check(record.fileIndex >= 0 && record.fileIndex < static_cast<std::int32_t>(paths.size()),
          "a record names a listed file");
    const std::string& file = contents[record.fileIndex];
    const std::int64_t w = record.fileIndex == 1 ? 2 : 1;
    Check(record.valueLength >= 0 && record.quoteWidth >= 0 && record.quoteWidth <= 2,
          "lengths and quote widths are sound");
    Check(static_cast<std::int64_t>(record.valuePos) + record.valueLength * w <=
              static_cast<std::int64_t>(file.size()),
          "a value lies inside its file");
    Check(record.tagPos < 0 || record.tagPos < static_cast<std::int64_t>(file.size()),
          "a tag lies inside its file");
    const auto document = shared::text::DocumentFromBytes(file);
    Check(document && scan::KindFitsDocument(*document, record),
          "a record's kind fits the bytes the scan found it in");
  }
  // Every scanned file rewritten with each choice for the links that stay broken (and
  // the classic treatments that empty or remove the most).
  for (const auto other :
       {rewrite::OtherUrlTreatment::Leave, rewrite::OtherUrlTreatment::MakeEmptyOrDelete}) {
    rewrite::DeletionOptions deletion;
    deletion.otherUrls = other;
    deletion.textLinks = other == rewrite::OtherUrlTreatment::Leave
                             ? rewrite::TextLinkTreatment::ConvertToText
                             : rewrite::TextLinkTreatment::MakeEmpty;
    deletion.imageUrls = rewrite::UrlTreatment::MakeEmpty;
    for (std::size_t i = 0; i < paths.size(); ++i) {
      const auto document = shared::text::DocumentFromBytes(contents[i]);
      std::string out;
      rewrite::StringSink sink(out);
      Check(document && rewrite::RewriteDocument(*document, sink, static_cast<std::int32_t>(i),
                                                 paths[i], table, deletion,
                                                 shared::text::PathStyle::Posix)
                            .has_value(),
            "every file is rewritten");
      if (table.RecordsOfFile(static_cast<std::int32_t>(i)).empty()) {
        // (as held: a big-endian file's bytes arrive swapped, and go back so when written)
        Check(out == document->bytes, "a file without records is copied byte for byte");
      }
    }
  }
}

}  // namespace
