/*
 * Finds the URLs in one loaded page, script or style sheet and passes the position of each to
 * ClassifyUrl, whose result is added to a running count. A page is searched in passes: tags,
 * modern links, STYLE blocks, then script strings, so records are grouped by pass and not by
 * place. The overloads that take a buffer build a DocumentIndex and forward to those that take
 * one. The count starts at 1 so that its negation, the sign of a stop by Esc, is below zero even
 * before a record is made. Positions are byte offsets, so character steps are multiplied by the
 * document's width.
 */
#include "hrefwise/scan/scanners.h"

#include <algorithm>

#include "hrefwise/scan/classify_url.h"
#include "hrefwise/scan/document_index.h"
#include "hrefwise/scan/modern_links.h"
#include "hrefwise/scan/style_text.h"
#include "hrefwise/scan/tag_scanner.h"
#include "shared/text/document_search.h"

namespace hrefwise::scan {
namespace {

using shared::text::CharAt;
using shared::text::DocumentBuffer;
using shared::text::StopRule;
using shared::text::ValueMode;

constexpr std::string_view kStyleTag = "STYLE";
constexpr std::string_view kScriptTag = "SCRIPT";
// The scans below add three characters to a match to reach its parenthesis, so that step depends
// on this text.
constexpr std::string_view kStyleUrl = "url(";
// The tag kinds take fifteen of these steps and the STYLE blocks the last one.
constexpr std::int32_t kPageSteps = 16;
constexpr std::int32_t kScriptUrlStep = 1;
constexpr std::int32_t kScriptTagSteps = 17;

// Takes the running count, not the number of records: a count of 5 is logged as 4.
void LogFinished(const ScanContext& context, std::string line, std::int32_t count) {
  line += ", ";
  line += std::to_string(count - 1);
  line += kBrokenUrlsFound;
  context.observer.AddLogLine(line);
}

// The absolute URLs of one scheme written as strings in script text from `start`
// (before `end` when it is not negative).
std::int32_t ScanScriptStrings(const ScanContext& context, DocumentIndex& index,
                               std::int32_t fileIndex, std::string_view scheme, std::int64_t start,
                               StopRule rule, std::int64_t end) {
  const DocumentBuffer& document = index.document();
  const int w = document.Width();
  std::int32_t count = 0;
  std::int64_t n = shared::text::FindInBlock(document, scheme, start, rule);
  // A negative end means no limit. For a page, end is the position of the block's closer, and a
  // match at or after it ends the loop.
  while (n >= 0 && (end < 0 || n < end)) {
    const std::int64_t found = n;
    // A commented match is not classified, but the code below still steps past it, with n left on
    // the scheme itself.
    if (!index.IsInScriptComment(n)) {
      const char before = CharAt(document, n - w);
      // The value is made to start at its opening delimiter. The backslash form is tested first,
      // since the plain quote test would match it too and leave the backslash out. With one-byte
      // characters and the scheme at 12, n becomes 10 for a backslash and quote, 11 for a quote
      // alone, and stays 12 otherwise.
      if (n >= 2 * w && CharAt(document, n - 2 * w) == '\\' && (before == '"' || before == '\'')) {
        n -= 2 * w;
      } else if (n >= w && (before == '"' || before == '\'')) {
        n -= w;
      }
      count += ClassifyUrl(context, document, fileIndex, kScriptStringTag,
                           static_cast<std::uint32_t>(n));
    }
    const std::int64_t taken =
        shared::text::ExtractValue(document, n, nullptr, ValueMode::TagValue, nullptr, nullptr);
    // The next search starts after the value. An unterminated value takes nothing; the
    // search then goes on after the scheme just found instead of finding it again.
    n = shared::text::FindInBlock(document, scheme, std::max(n + taken * w, found + w), rule);
  }
  return count;
}

}  // namespace

std::string LogLineStart(const std::string& path, const DocumentBuffer& document) {
  std::string line = path;
  line += " (";
  line += std::to_string(document.size);
  line += kBytesText;
  line += document.isWide ? kUnicodeText : kAsciiText;
  return line;
}

// The index lives only for this call; a caller that scans the document more than once can keep its
// own and use the other overload.
std::int32_t ScanPage(const ScanContext& context, const DocumentBuffer& document,
                      const std::string& path, std::int32_t fileIndex) {
  DocumentIndex index(document);
  return ScanPage(context, index, path, fileIndex);
}

std::int32_t ScanPage(const ScanContext& context, DocumentIndex& index, const std::string& path,
                      std::int32_t fileIndex) {
  const DocumentBuffer& document = index.document();
  const std::string line = LogLineStart(path, document);
  const bool takeAll = context.options.tagsInScripts;
  const bool modern = context.options.modernLinks;
  // The total is passed with every progress report, so each optional pass has to be counted before
  // the first one runs. With scriptUrls and without modernLinks it is 16 + 1 = 17.
  const std::int32_t steps = kPageSteps + (context.options.scriptUrls ? kScriptUrlStep : 0) +
                             (modern ? kModernLinkSteps : 0);
  std::int32_t step = 0;
  const int w = document.Width();

  // ScanTags advances step itself, so the passes after it continue the same bar.
  std::int32_t c = ScanTags(context, index, fileIndex, 1, step, steps, takeAll);
  if (c >= 0 && modern) {
    c = ScanModernLinks(context, index, fileIndex, c, step, steps, takeAll);
  }
  // A negative count was already negated by the pass that stopped, so it is returned as it is.
  if (c < 0) {
    return c;
  }

  context.observer.SetStepProgress(step, steps);
  ++step;
  if (context.observer.PollEscape()) {
    return -c;
  }
  // With takeAll, STYLE tags inside SCRIPT blocks count too; otherwise such blocks are skipped.
  const auto nextStyle = [&](std::int64_t start) {
    return takeAll ? index.FindTag(kStyleTag, start)
                   : index.FindTagOutsideScripts(kStyleTag, start);
  };
  for (std::int64_t g = nextStyle(0); g >= 0; g = nextStyle(index.FindTag("", g))) {
    const BlockStart block = FindBlockStart(index, g);
    // The block's own stop rule goes into every search, so a "url(" after the end of the block is
    // not taken.
    std::int64_t u = shared::text::FindInBlock(document, kStyleUrl, block.start, block.rule);
    while (u >= 0) {
      // The byte position of the parenthesis. StyleUrlValuePos moves on to an opening quote if
      // there is one: for a{x:url( 'gone.gif')} u is 4, v is 7 and the recorded position 9.
      const std::int64_t v = u + 3 * w;
      c += ClassifyUrl(context, document, fileIndex, kStyleUrlTag,
                       static_cast<std::uint32_t>(StyleUrlValuePos(document, v)));
      // Measured from the parenthesis and not from the quote. Even with a length of 0 the next
      // search starts behind the parenthesis, so the same match cannot come back.
      const std::int64_t l =
          shared::text::ExtractValue(document, v, nullptr, ValueMode::StyleValue, nullptr, nullptr);
      u = shared::text::FindInBlock(document, kStyleUrl, v + (l + 1) * w, block.rule);
    }
  }

  if (context.options.scriptUrls) {
    context.observer.SetStepProgress(step, steps);
    if (context.observer.PollEscape()) {
      return -c;
    }
    // Every SCRIPT tag, inside blocks or not; only a block with a closer is searched.
    std::int64_t s = index.FindTag(kScriptTag, 0);
    while (s >= 0) {
      const std::int64_t e = index.FindScriptCloser(s);
      if (e >= 0 && e > s) {
        // A copy goes to FindBlockStart, so s still marks this tag when the search for the next
        // one starts from it.
        std::int64_t g = s;
        const BlockStart block = FindBlockStart(index, g);
        // All schemes share one step of the bar here, and each starts again at the block's start,
        // so records are grouped by scheme within a block.
        for (std::string_view scheme : kScriptSchemes) {
          c += ScanScriptStrings(context, index, fileIndex, scheme, block.start, block.rule, e);
        }
      }
      s = index.FindTag(kScriptTag, index.FindTag("", s));
    }
  }

  LogFinished(context, line, c);
  return c;
}

std::int32_t ScanScript(const ScanContext& context, const DocumentBuffer& document,
                        const std::string& path, std::int32_t fileIndex) {
  DocumentIndex index(document);
  return ScanScript(context, index, path, fileIndex);
}

std::int32_t ScanScript(const ScanContext& context, DocumentIndex& index, const std::string& path,
                        std::int32_t fileIndex) {
  const DocumentBuffer& document = index.document();
  const std::string line = LogLineStart(path, document);
  std::int32_t c = 1;
  std::int32_t step = 0;
  // A script file gets one step, and one Esc poll, for each scheme, unlike a page.
  std::int32_t steps =
      context.options.scriptUrls ? static_cast<std::int32_t>(std::size(kScriptSchemes)) : 0;
  if (context.options.tagsInScripts) {
    const bool modern = context.options.modernLinks;
    steps += kScriptTagSteps + (modern ? kModernLinkSteps : 0);
    c = ScanTags(context, index, fileIndex, 1, step, steps, /*takeAll=*/true);
    if (c >= 0 && modern) {
      c = ScanModernLinks(context, index, fileIndex, c, step, steps, /*takeAll=*/true);
    }
    if (c < 0) {
      return c;
    }
  }
  if (context.options.scriptUrls) {
    for (std::string_view scheme : kScriptSchemes) {
      context.observer.SetStepProgress(step, steps);
      ++step;
      if (context.observer.PollEscape()) {
        return -c;
      }
      // No stop rule and no end: the whole file is script text.
      c += ScanScriptStrings(context, index, fileIndex, scheme, 0, StopRule::NoStop, -1);
    }
  }
  LogFinished(context, line, c);
  return c;
}

std::int32_t ScanStyleSheet(const ScanContext& context, const DocumentBuffer& document,
                            const std::string& path, std::int32_t fileIndex) {
  const std::string line = LogLineStart(path, document);
  std::int32_t c = 1;
  // The only poll made in this function, before any search; -1 is the negated starting count.
  if (context.observer.PollEscape()) {
    return -1;
  }
  const int w = document.Width();
  std::int64_t u = shared::text::FindInBlock(document, kStyleUrl, 0, StopRule::NoStop);
  while (u >= 0) {
    const std::int64_t v = u + 3 * w;
    c += ClassifyUrl(context, document, fileIndex, kStyleUrlTag,
                     static_cast<std::uint32_t>(StyleUrlValuePos(document, v)));
    const std::int64_t l =
        shared::text::ExtractValue(document, v, nullptr, ValueMode::StyleValue, nullptr, nullptr);
    // Moves past the argument even at the end of the text: with "url(" at 33 in a 37-byte sheet, v
    // is 36 and a length of 0 gives a start of 38.
    u = shared::text::FindInBlock(document, kStyleUrl, v + (l + 2) * w, StopRule::NoStop);
  }
  // Runs after the "url(" loop, so the records of imports follow those of the arguments.
  if (context.options.modernLinks) {
    c += ScanImports(context, document, fileIndex, 0, StopRule::NoStop);
  }
  LogFinished(context, line, c);
  return c;
}

}  // namespace hrefwise::scan
