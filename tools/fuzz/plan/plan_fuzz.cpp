// Reads arbitrary bytes as a plan. Its files are then put in memory holding, in turn, the
// input itself as 8-bit text, as UTF-16 of both byte orders, and a short fixed page, and
// the records are checked against those bytes as fix --plan checks them; every file that
// matches its entry is rewritten from the plan under several treatments, and every file
// is rewritten from whatever records the rewriter itself lets through. Besides the
// sanitizers it checks what the processing builds on: a refused plan says why, a plan
// that reads has one entry per file, and its records name listed files.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "hrefwise/cli/plan.h"
#include "hrefwise/cli/sha256.h"
#include "hrefwise/rewrite/byte_sink.h"
#include "hrefwise/rewrite/rewrite_document.h"
#include "shared/fs/memory_file_system.h"
#include "shared/text/document_buffer.h"
#include "tools/fuzz/scan_fuzz_support.h"

namespace {

using namespace hrefwise;
using fuzz::Check;
using fuzz::Utf16;

// Enough files to meet records of several files while each run stays short.
constexpr std::size_t kFilesRewritten = 8;

rewrite::DeletionOptions Treatment(int n) {
  rewrite::DeletionOptions options;
  options.textLinks = static_cast<rewrite::TextLinkTreatment>(n % 4);
  options.imageUrls = static_cast<rewrite::UrlTreatment>((n + 1) % 4);
  options.backgroundUrls = static_cast<rewrite::UrlTreatment>((n + 2) % 4);
  options.imageUrl = "/p/none.gif";
  options.backgroundUrl = "\"C:\\p\\bg.gif\"";
  options.useRelativePaths = n % 2 == 0;
  return options;
}

// Rewrites every file of the plan that still holds the bytes it names, from its records
// that fit, as fix --plan would.
void RewriteFitting(const cli::Plan& plan, const std::string& bytes) {
  const shared::text::DocumentBuffer document = *shared::text::DocumentFromBytes(bytes);
  for (std::size_t i = 0; i < plan.files.size() && i < kFilesRewritten; ++i) {
    if (!cli::MatchesPlan(plan.entries[i], bytes)) {
      continue;
    }
    for (int n = 0; n < 4; ++n) {
      std::string out;
      rewrite::StringSink sink(out);
      const auto count = rewrite::RewriteDocument(document, sink, static_cast<std::int32_t>(i),
                                                  plan.files[i], plan.table, Treatment(n));
      Check(count.has_value(), "a rewrite into memory never fails");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<cli::Plan> plan = cli::ReadPlan(input, error);
  if (!plan) {
    Check(!error.empty(), "a refused plan says why");
    return 0;
  }
  Check(plan->entries.size() == plan->files.size(), "one plan entry per file");
  for (const scan::LinkRecord& record : plan->table.records()) {
    Check(record.fileIndex >= 0 && static_cast<std::size_t>(record.fileIndex) < plan->files.size(),
          "a record names a listed file");
  }
  // The files as the input, in both widths, and as a page whose records the input's
  // positions may well fit; each checked against every plan file.
  const std::string candidates[] = {std::string(input), Utf16(input, false), Utf16(input, true),
                                    "<a href=\"x.htm\">x</a><img src='y.gif'>url(z)"};
  for (const std::string& bytes : candidates) {
    shared::fs::MemoryFileSystem fs;
    for (const std::string& path : plan->files) {
      fs.AddFile(path, bytes);
    }
    // The input cannot carry the digest of its own bytes: the plan is made to claim them,
    // so that its records meet the check against the bytes and, past it, the rewriter.
    cli::Plan claiming = *plan;
    for (cli::PlanFile& entry : claiming.entries) {
      entry.size = static_cast<std::int64_t>(bytes.size());
      entry.sha256 = cli::Sha256Hex(bytes);
    }
    for (const cli::Plan* checked : {&*plan, static_cast<const cli::Plan*>(&claiming)}) {
      if (!cli::CheckRecordsFitFiles(*checked, fs).has_value()) {
        RewriteFitting(*checked, bytes);
      }
    }
    // The records that fit, whatever the digests say: the rewriter takes only those.
    const shared::text::DocumentBuffer document = *shared::text::DocumentFromBytes(bytes);
    for (std::size_t i = 0; i < plan->files.size() && i < kFilesRewritten; ++i) {
      std::string out;
      rewrite::StringSink sink(out);
      rewrite::RewriteDocument(document, sink, static_cast<std::int32_t>(i), plan->files[i],
                               plan->table, Treatment(static_cast<int>(i)));
    }
  }
  return 0;
}
