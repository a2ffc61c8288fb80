// Scans arbitrary bytes as the pages, script and style sheet of a small site in memory
// (as they stand, as a UTF-16 page of either byte order), with the search options taken
// from the first byte (the modern links from the second), and rewrites every document
// under the treatments taken from the second. Besides the sanitizers it checks the promises that
// keep users' bytes:
// - every record that the scan makes fits its document as the plan reader demands;
// - writing every value back as it was found (the proposal equal to the found text)
//   gives the document byte for byte, whatever the treatments;
// - the scan's plan reads back into the same records, and all of them fit their files.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "hrefwise/cli/plan.h"
#include "hrefwise/cli/scan_output.h"
#include "hrefwise/cli/sha256.h"
#include "hrefwise/review/new_text.h"
#include "hrefwise/rewrite/byte_sink.h"
#include "hrefwise/rewrite/rewrite_document.h"
#include "hrefwise/rewrite/value_place.h"
#include "hrefwise/scan/link_table.h"
#include "hrefwise/scan/scan_driver.h"
#include "hrefwise/scan/scan_options.h"
#include "hrefwise/setup/file_list.h"
#include "shared/fs/memory_file_system.h"
#include "shared/text/document_buffer.h"
#include "tools/fuzz/scan_fuzz_support.h"

namespace {

using namespace hrefwise;
using fuzz::Check;
using fuzz::Utf16;
using shared::text::PathStyle;

// Every combination of the three groups (4 x 4 x 4) and of the relative-path box.
rewrite::DeletionOptions TreatmentOf(unsigned char bits) {
  rewrite::DeletionOptions options;
  options.textLinks = static_cast<rewrite::TextLinkTreatment>(bits & 3);
  options.imageUrls = static_cast<rewrite::UrlTreatment>((bits >> 2) & 3);
  options.backgroundUrls = static_cast<rewrite::UrlTreatment>((bits >> 4) & 3);
  options.imageUrl = "/site/img/a.gif";
  options.backgroundUrl = "file:///site/img/a b.gif";
  options.useRelativePaths = (bits & 64) == 0;
  options.otherUrls = (bits & 128) == 0 ? rewrite::OtherUrlTreatment::Leave
                                        : rewrite::OtherUrlTreatment::MakeEmptyOrDelete;
  return options;
}

// The table with every record's proposal set to its found text; records whose found text
// would read as an empty proposal are left out (writing them back would ask for a
// treatment, not for the value as found).
scan::LinkTable Unchanged(const scan::LinkTable& table) {
  scan::LinkTable unchanged;
  for (const scan::LinkRecord& r : table.records()) {
    if (!review::IsEmptyProposal(r.foundText())) {
      scan::AddLinkRecord(unchanged, r.foundText(), r.foundText(), r.fileIndex, r.tagPos, r.valuePos,
                          r.valueLength, r.quoteWidth, r.kind);
    }
  }
  return unchanged;
}

bool SameRecords(const scan::LinkTable& a, const scan::LinkTable& b) {
  if (a.recordCount() != b.recordCount()) {
    return false;
  }
  for (std::int32_t i = 0; i < a.recordCount(); ++i) {
    const scan::LinkRecord& x = a.record(i);
    const scan::LinkRecord& y = b.record(i);
    if (x.newText() != y.newText() || x.foundText() != y.foundText() || x.fileIndex != y.fileIndex ||
        x.tagPos != y.tagPos || x.valuePos != y.valuePos || x.valueLength != y.valueLength ||
        x.quoteWidth != y.quoteWidth || x.kind != y.kind) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) {
    return 0;
  }
  scan::ScanOptions scanOptions = fuzz::ScanOptionsOf(data[0]);
  // The modern links go with the choice that treats those that stay broken.
  scanOptions.modernLinks = (data[1] & 128) != 0;
  const rewrite::DeletionOptions treatment = TreatmentOf(data[1]);
  const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);

  shared::fs::MemoryFileSystem fs;
  const std::string paths[] = {"/site/index.htm", "/site/wide.htm",  "/site/big.htm",
                               "/site/menu.js",   "/site/style.css", "/site/img/a.gif",
                               "/site/sub/b.htm"};
  const std::string contents[] = {
      bytes,
      Utf16(bytes, false),
      Utf16(bytes, true),
      bytes,
      bytes,
      "GIF89a",
      "<!-- saved from url=(0023)http://www.example.com/ --><a href=../index.htm>"};
  setup::FileList files;
  std::vector<cli::PlanEntry> entries;
  for (std::size_t i = 0; i < std::size(paths); ++i) {
    fs.AddFile(paths[i], contents[i]);
    files.Append(paths[i]);
    entries.push_back(
        {paths[i], static_cast<std::int64_t>(contents[i].size()), cli::Sha256Hex(contents[i])});
  }
  scan::LinkTable table;
  fuzz::QuietObserver observer;
  const scan::ScanContext context{files, table, scanOptions, observer, fs, PathStyle::Posix};
  Check(scan::RunScan(context) == scan::ScanOutcome::Done, "the scan runs to its end");

  const scan::LinkTable unchanged = Unchanged(table);
  for (std::size_t i = 0; i < std::size(paths); ++i) {
    const auto document = shared::text::DocumentFromBytes(contents[i]);
    Check(document.has_value(), "every file is a document");
    const auto index = static_cast<std::int32_t>(i);
    for (std::int32_t r : table.RecordsOfFile(index)) {
      Check(rewrite::RecordFitsDocument(*document, table.record(r)),
            "a scanned record fits its document");
    }
    std::string rewritten;
    rewrite::StringSink sink(rewritten);
    const auto count = rewrite::RewriteDocument(*document, sink, index, paths[i], table, treatment,
                                                PathStyle::Posix);
    Check(count == static_cast<std::int32_t>(table.RecordsOfFile(index).size()),
          "the rewriter counts the document's records");
    std::string same;
    rewrite::StringSink sameSink(same);
    rewrite::RewriteDocument(*document, sameSink, index, paths[i], unchanged, treatment,
                             PathStyle::Posix);
    Check(same == document->bytes, "values written back as found give the document unchanged");
  }

  const std::string json = cli::ScanJson(files, table, {}, "Done", entries);
  std::string error;
  const std::optional<cli::Plan> plan = cli::ReadPlan(json, error);
  if (!plan) {
    std::fprintf(stderr, "%s\n", error.c_str());
  }
  Check(plan.has_value(), "the scan's plan can be read");
  Check(plan->files == files.Entries(), "the plan names the listed files");
  Check(SameRecords(plan->table, table), "the plan holds the scan's records");
  Check(!cli::CheckRecordsFitFiles(*plan, fs).has_value(), "the plan's records fit their files");
  return 0;
}
