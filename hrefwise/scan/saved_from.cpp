#include "hrefwise/scan/saved_from.h"

#include <optional>
#include <string>

#include "hrefwise/scan/document_index.h"
#include "hrefwise/scan/pass_runner.h"
#include "hrefwise/scan/scanners.h"
#include "shared/text/document_search.h"
#include "shared/text/split_path.h"
#include "shared/text/url_text.h"

namespace hrefwise::scan {
namespace {

// The address of the first comment of the page that carries the attribute, or false.
// A value that opens with "(" holds the address after its first ")"; one without a ")"
// holds no sound address, and its comment is passed over like one without the attribute.
bool FindSavedFromAddress(const DocumentIndex& index, std::string& address) {
  for (std::int64_t g = index.FindTag("!--", 0); g >= 0;
       g = index.FindTag("!--", index.FindTag("", g))) {
    std::string value;
    if (shared::text::FindAttribute(index.document(), kSavedFromAttribute, g, &value, nullptr) ==
        0) {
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
  if (!FindSavedFromAddress(DocumentIndex(document), address)) {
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
