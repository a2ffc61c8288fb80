#include "hrefwise/scan/saved_from.h"

#include <optional>
#include <string>

#include "hrefwise/scan/document_index.h"
#include "hrefwise/scan/pass_runner.h"
#include "hrefwise/scan/scanners.h"
#include "shared/text/byte_pair_search.h"
#include "shared/text/document_search.h"
#include "shared/text/split_path.h"
#include "shared/text/url_text.h"

namespace hrefwise::scan {
namespace {

// The next "<!--" at or after `start` of an 8-bit document, as FindTag("!--", start)
// finds it, or -1. Most "<" of a page open tags, not comments: only the places where a
// "<" has a "!" after it are looked at.
std::int64_t NextCommentIn8Bit(const shared::text::DocumentBuffer& document, std::int64_t start,
                               std::int64_t limit) {
  const char* data = document.bytes.data();
  return shared::text::FindBytePair(
      data, start, limit, shared::text::BytePair{'<', '!'},
      [&](std::int64_t p) { return p + 4 <= limit && data[p + 2] == '-' && data[p + 3] == '-'; });
}

// The address of the first comment of the page that carries the attribute, or false.
// A value that opens with "(" holds the address after its first ")"; one without a ")"
// holds no sound address, and its comment is passed over like one without the attribute.
bool FindSavedFromAddress(const shared::text::DocumentBuffer& document, std::string& address) {
  const std::int64_t limit = shared::text::SearchLimit(document);
  std::optional<DocumentIndex> index;
  if (document.isWide) {
    index.emplace(document);
  }
  const auto next = [&](std::int64_t start) {
    return index ? index->FindTag("!--", start) : NextCommentIn8Bit(document, start, limit);
  };
  // The search goes on from the "<" after the comment found, which is where a comment
  // after it can begin at the earliest.
  for (std::int64_t g = next(0); g >= 0; g = next(g + document.Width())) {
    std::string value;
    if (shared::text::FindAttribute(document, kSavedFromAttribute, g, &value, nullptr) == 0) {
      continue;
    }
    if (!value.empty() && value.front() == '(') {
      const std::size_t close = value.find(')');
      if (close == std::string::npos) {
        continue;
      }
      value.erase(0, close + 1);
    }
    address = std::move(value);
    return true;
  }
  return false;
}

}  // namespace

bool SavedFromAddressOf(const shared::text::DocumentBuffer& document, const ScanOptions& options,
                        std::string& address) {
  if (!FindSavedFromAddress(document, address)) {
    return false;
  }
  if (options.decode) {
    shared::text::DecodeUrlText(address);
  }
  return true;
}

int FindSavedFromUrls(const ScanContext& context) {
  context.observer.AddLogLine(std::string(kSavedFromHeader));
  // What pass one finds in a page: its log line and address, when it could be read.
  struct PageFound {
    bool read = false;
    std::string line;
    std::optional<std::string> address;
  };
  const bool done = RunPass<PageFound>(
      context,
      [&](std::int32_t fileIndex, PageFound& out, unsigned, PassBoard&, bool) {
        out = PageFound{};
        const std::string& path = context.files.Entry(static_cast<std::size_t>(fileIndex));
        if (KindOfPath(path, context.style) != FileKind::Page) {
          return;
        }
        const auto document = shared::text::LoadDocument(context.fileSystem, path);
        if (!document) {
          return;
        }
        out.read = true;
        out.line = LogLineStart(path, *document);
        std::string address;
        if (SavedFromAddressOf(*document, context.options, address)) {
          out.line += kSavedFromFound;
          out.line += address;
          out.line += '"';
          out.address = std::move(address);
        } else {
          out.line += kSavedFromMissing;
        }
      },
      [&](std::int32_t fileIndex, PageFound& found) {
        if (found.address) {
          AddSavedFromEntry(context.table, *found.address, fileIndex);
        }
        if (found.read) {
          context.observer.AddLogLine(found.line);
        }
        return true;
      });
  return done ? kPassDone : kPassStopped;
}

}  // namespace hrefwise::scan
