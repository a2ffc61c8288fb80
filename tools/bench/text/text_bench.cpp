// The searches as the scanners drive them, over a generated page of 1 MB: each loop
// walks the whole document, so bytes/second is the document's size over the time of one
// walk. Argument 0 is the 8-bit page, 1 its UTF-16 twin.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "shared/text/document_search.h"

namespace {

using namespace shared::text;

// Counts characters, not bytes of every document: the 8-bit page has exactly this many bytes,
// while its UTF-16 twin has two for each character plus a two-byte mark.
constexpr std::size_t kPageSize = 1 << 20;

// A page of ordinary markup: paragraphs of prose with links, pictures, a style block and
// a script now and then.
std::string MakePage() {
  const std::string paragraph =
      "<p class=\"body\">Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do "
      "eiusmod tempor incididunt ut labore et dolore magna aliqua. See <a "
      "href=\"chapter12/page3.htm#section4\">the third page</a> and the picture "
      "<img src=\"images/figure7.gif\" width=\"120\" height=\"80\" alt=\"Figure seven\">. "
      "Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris nisi ut aliquip "
      "ex ea commodo consequat.</p>\n";
  const std::string style =
      "<style type=\"text/css\">body { background: url(\"images/paper.gif\") } "
      "h1 { color: #336699 }</style>\n";
  const std::string script =
      "<script language=\"JavaScript\">var next = \"chapter13/page1.htm\"; "
      "if (a <= b) { window.status = 'Loading'; }</script>\n";
  std::string page = "<html><head><title>Generated page</title></head><body>\n";
  // The index only places the extras: the style block follows paragraphs 5, 21, 37 and so on, the
  // script 11, 27, 43, so each comes once in sixteen paragraphs and never both after the same one.
  for (int i = 0; page.size() < kPageSize; ++i) {
    page += paragraph;
    if (i % 16 == 5) {
      page += style;
    }
    if (i % 16 == 11) {
      page += script;
    }
  }
  // The loop ends at or past the limit, so this only ever cuts. The cut may fall inside a tag,
  // which leaves the searches an unfinished end to cope with.
  page.resize(kPageSize);
  return page;
}

// Both pages are built on the first call, whichever is asked for, and kept until the program ends.
// The benchmarks call this before their timed loop, so the building is not measured.
const DocumentBuffer& Page(bool wide) {
  static const DocumentBuffer narrowPage = *DocumentFromBytes(MakePage());
  static const DocumentBuffer widePage = [] {
    std::string bytes = "\xFF\xFE";
    // A zero after each byte makes a little-endian UTF-16 unit, matching the FF FE mark: "A"
    // becomes 41 00. This holds only while the generated markup stays plain ASCII.
    for (char c : MakePage()) {
      bytes.push_back(c);
      bytes.push_back('\0');
    }
    return *DocumentFromBytes(bytes);
  }();
  return wide ? widePage : narrowPage;
}

void Finish(benchmark::State& state, const DocumentBuffer& document, std::int64_t found) {
  // The UTF-16 page has twice the bytes for the same text, so an equal bytes/second there means
  // half as many characters per second.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * document.size);
  state.counters["found"] = static_cast<double>(found);
}

void BM_FindTag(benchmark::State& state) {
  const DocumentBuffer& document = Page(state.range(0) != 0);
  std::int64_t found = 0;
  for (auto _ : state) {
    // Reset for each walk, so that the reported counter is the matches of one walk and does not
    // grow with the iterations.
    found = 0;
    // Resumes one character past the last match, one byte or two by the page's width; resuming at
    // the match itself could return it again.
    for (std::int64_t p = FindTag(document, "SCRIPT", 0); p >= 0;
         p = FindTag(document, "SCRIPT", p + document.Width())) {
      ++found;
    }
    benchmark::DoNotOptimize(found);
  }
  Finish(state, document, found);
}

void BM_FindTagEveryTag(benchmark::State& state) {
  const DocumentBuffer& document = Page(state.range(0) != 0);
  std::int64_t found = 0;
  for (auto _ : state) {
    found = 0;
    // Resumes at p itself, with no step added, so the loop ends only if each call returns a
    // position beyond the one it was given.
    for (std::int64_t p = FindTag(document, "", 0); p >= 0; p = FindTag(document, "", p)) {
      ++found;
    }
    benchmark::DoNotOptimize(found);
  }
  Finish(state, document, found);
}

void BM_FindAttribute(benchmark::State& state) {
  const DocumentBuffer& document = Page(state.range(0) != 0);
  std::int64_t found = 0;
  // Kept outside the loops so that its memory can be reused from one link to the next.
  std::string value;
  for (auto _ : state) {
    found = 0;
    for (std::int64_t p = FindTag(document, "A", 0); p >= 0;
         p = FindTag(document, "A", p + document.Width())) {
      std::int64_t valuePos = 0;
      found += FindAttribute(document, "href", p, &value, &valuePos) > 0 ? 1 : 0;
    }
    benchmark::DoNotOptimize(found);
  }
  Finish(state, document, found);
}

void BM_FindInBlock(benchmark::State& state) {
  const DocumentBuffer& document = Page(state.range(0) != 0);
  std::int64_t found = 0;
  for (auto _ : state) {
    found = 0;
    for (std::int64_t p = FindInBlock(document, "url(", 0, StopRule::NoStop); p >= 0;
         p = FindInBlock(document, "url(", p + document.Width(), StopRule::NoStop)) {
      ++found;
    }
    benchmark::DoNotOptimize(found);
  }
  Finish(state, document, found);
}

void BM_ExtractValue(benchmark::State& state) {
  const DocumentBuffer& document = Page(state.range(0) != 0);
  std::int64_t found = 0;
  std::string value;
  for (auto _ : state) {
    found = 0;
    for (std::int64_t p = FindInBlock(document, "url(", 0, StopRule::NoStop); p >= 0;
         p = FindInBlock(document, "url(", p + document.Width(), StopRule::NoStop)) {
      std::int64_t length = 0;
      std::int64_t quoteWidth = 0;
      // With p at the "u" of "url(", three characters on is the bracket: 3 bytes further in the
      // 8-bit page, 6 in the UTF-16 one.
      found += ExtractValue(document, p + 3 * document.Width(), &value, ValueMode::StyleValue,
                            &length, &quoteWidth);
    }
    benchmark::DoNotOptimize(found);
  }
  Finish(state, document, found);
}

void BM_FindTagEnd(benchmark::State& state) {
  const DocumentBuffer& document = Page(state.range(0) != 0);
  std::int64_t found = 0;
  for (auto _ : state) {
    found = 0;
    // As in the walk over every tag, the returned position is the next start, so it has to advance
    // on each call.
    for (std::int64_t p = FindTagEnd(document, 0); p >= 0; p = FindTagEnd(document, p)) {
      ++found;
    }
    benchmark::DoNotOptimize(found);
  }
  Finish(state, document, found);
}

BENCHMARK(BM_FindTag)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindTagEveryTag)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindAttribute)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindInBlock)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExtractValue)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindTagEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
